#include <string>

#include "forms/application.h"
#include "forms/toolkit.h"

namespace forms {

// "C:\TOOLS\MY.LOG.TOOL.EXE" => "MY.LOG.TOOL.EXE" => "MY" => "My"
std::string ProgramTitle(Toolkit& toolkit) {
  const std::string module_name = toolkit.ModuleName();
  const std::string_view name = std::string_view(module_name).substr(0, module_name.find('.'));
  if (name.empty()) return {};
  return name.front() + toolkit.LowerCase(name.substr(1));
}

}  // namespace forms
