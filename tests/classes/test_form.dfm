object TestForm1: TTestForm
  Caption = 'Aus der Ressource'
  object Counter1: TTestCounter
    Limit = 42
  end
end
