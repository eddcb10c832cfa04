# FindFLTK: FLTK 1.3 as the test window's back end is built with it (Debian's
# libfltk1.3-dev): the headers and the library, and X11, which the back end
# calls too. Taken in place of CMake's own module, which looks for FLUID,
# OpenGL and FLTK's other libraries that the window does not use.
#   find_package(FLTK)   FLTK_FOUND, FLTK_INCLUDE_DIR, FLTK_LIBRARY, X11::X11
# -DCMAKE_DISABLE_FIND_PACKAGE_FLTK=ON builds as if FLTK were missing.
find_path(FLTK_INCLUDE_DIR FL/Fl.H)
find_library(FLTK_LIBRARY NAMES fltk)
find_package(X11 QUIET)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FLTK
  REQUIRED_VARS FLTK_LIBRARY FLTK_INCLUDE_DIR X11_X11_LIB X11_X11_INCLUDE_PATH)
mark_as_advanced(FLTK_INCLUDE_DIR FLTK_LIBRARY)
