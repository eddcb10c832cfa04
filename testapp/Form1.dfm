object Form1: TForm1
  Left = 212
  Top = 108
  Width = 603
  Height = 194
  Caption = 'Test der Komponente TProtokoll (32-Bit-Version)'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 16
    Top = 60
    Width = 65
    Height = 13
    Caption = 'Protokollzeile:'
  end
  object Edit1: TEdit
    Left = 96
    Top = 56
    Width = 489
    Height = 21
    TabOrder = 0
  end
  object Button1: TButton
    Left = 72
    Top = 120
    Width = 153
    Height = 25
    Caption = 'Protokollzeile schreiben'
    TabOrder = 1
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 368
    Top = 120
    Width = 145
    Height = 25
    Caption = 'Programmende'
    TabOrder = 2
    OnClick = Button2Click
  end
  object Protokoll1: TProtokoll
    Backupsuffix = 'BAK'
    Enabled = False
    Filename = 'PROTOKOL.TXT'
    Count = 1024
    Linelength = 57
    Path = 'C:'
    OnError = Protokoll1Error
    Left = 16
    Top = 8
  end
end
