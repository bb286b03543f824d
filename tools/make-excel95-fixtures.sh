#!/usr/bin/env bash
# Regenerates tests/spreadsheet/fixtures/formul-95.xls: an Excel 5.0/95 workbook (BIFF7) as Gnumeric saves it in a
# Turkish session (code page 1254), read by the program's own reader as an Excel 97-2003 one is.
# Its sheet "Sayfa1" holds the rows of formul.xls (tools/make-sheet-fixtures.sh): stock, sale price, label and a
# note as formulas, each keeping the value it was last computed to; its sheet "Diğer" a date typed in a date style,
# the same date as a formula, and a formula's text of Turkish letters. Keep it equal to the tables in
# tests/spreadsheet/ShownValuesTest.cpp.
# Also stok-kg-95.xls and stok-kg-97.xls: one shop list saved in Excel 5.0/95 and in Excel 97-2003, kept equal to
# the list tests/catalogue/ExcelImportTest.cpp makes record by record: prices in 0.00 and stocks in kg in 0.000 after
# the date format of an expiry date column, a typed #N/A and TRUE, dates in a price column (dd.mm.yyyy, yyyy).
# Needs Debian's gnumeric (ssconvert) and the locale sources of the locales package; the Turkish locale is made
# into a temporary folder (the machine's locales stay as they are).
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/spreadsheet/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/locale"
localedef -i tr_TR -f UTF-8 "$work/locale/tr_TR.UTF-8"

# Gnumeric's own file: formulas in its syntax, each computed when ssconvert loads it.
cat >"$work/formul-95.gnumeric" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
  <gnm:SheetNameIndex><gnm:SheetName>Sayfa1</gnm:SheetName><gnm:SheetName>Diğer</gnm:SheetName></gnm:SheetNameIndex>
  <gnm:Sheets>
    <gnm:Sheet>
      <gnm:Name>Sayfa1</gnm:Name>
      <gnm:MaxCol>6</gnm:MaxCol><gnm:MaxRow>4</gnm:MaxRow>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="60">Ürün Adı</gnm:Cell>
        <gnm:Cell Row="0" Col="1" ValueType="60">Barkod</gnm:Cell>
        <gnm:Cell Row="0" Col="2" ValueType="60">Alış Fiyatı</gnm:Cell>
        <gnm:Cell Row="0" Col="3" ValueType="60">Satış Fiyatı</gnm:Cell>
        <gnm:Cell Row="0" Col="4" ValueType="60">Stok</gnm:Cell>
        <gnm:Cell Row="0" Col="5" ValueType="60">Etiket</gnm:Cell>
        <gnm:Cell Row="0" Col="6" ValueType="60">Not</gnm:Cell>
        <gnm:Cell Row="1" Col="0" ValueType="60">Çay 500 g</gnm:Cell>
        <gnm:Cell Row="1" Col="1" ValueType="40">8690000000101</gnm:Cell>
        <gnm:Cell Row="1" Col="2" ValueType="40">10</gnm:Cell>
        <gnm:Cell Row="1" Col="3">=C2*2</gnm:Cell>
        <gnm:Cell Row="1" Col="4">=4*6</gnm:Cell>
        <gnm:Cell Row="1" Col="5">="Çay "&amp;"etiketi"</gnm:Cell>
        <gnm:Cell Row="1" Col="6">=C2&gt;5</gnm:Cell>
        <gnm:Cell Row="2" Col="0" ValueType="60">Kahve 100 g</gnm:Cell>
        <gnm:Cell Row="2" Col="1" ValueType="40">8690000000102</gnm:Cell>
        <gnm:Cell Row="2" Col="2" ValueType="40">12.5</gnm:Cell>
        <gnm:Cell Row="2" Col="3">=ROUND(C3*1.6,2)</gnm:Cell>
        <gnm:Cell Row="2" Col="4">=C3+7.5</gnm:Cell>
        <gnm:Cell Row="2" Col="6">=1=2</gnm:Cell>
        <gnm:Cell Row="3" Col="0" ValueType="60">Su 0,5 L</gnm:Cell>
        <gnm:Cell Row="3" Col="1" ValueType="40">8690000000103</gnm:Cell>
        <gnm:Cell Row="3" Col="2" ValueType="40">3</gnm:Cell>
        <gnm:Cell Row="3" Col="3">=1/0</gnm:Cell>
        <gnm:Cell Row="3" Col="4" ValueType="40">5</gnm:Cell>
        <gnm:Cell Row="4" Col="0" ValueType="60">Şeker 1 kg</gnm:Cell>
        <gnm:Cell Row="4" Col="1" ValueType="40">8690000000104</gnm:Cell>
        <gnm:Cell Row="4" Col="2" ValueType="40">20</gnm:Cell>
        <gnm:Cell Row="4" Col="3" ValueType="40">30</gnm:Cell>
        <gnm:Cell Row="4" Col="4">=""</gnm:Cell>
      </gnm:Cells>
    </gnm:Sheet>
    <gnm:Sheet>
      <gnm:Name>Diğer</gnm:Name>
      <gnm:MaxCol>1</gnm:MaxCol><gnm:MaxRow>1</gnm:MaxRow>
      <gnm:Styles>
        <gnm:StyleRegion startCol="0" startRow="0" endCol="1" endRow="0"><gnm:Style Format="dd.mm.yyyy"/></gnm:StyleRegion>
      </gnm:Styles>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="40">46143</gnm:Cell>
        <gnm:Cell Row="0" Col="1">=DATE(2026,5,1)</gnm:Cell>
        <gnm:Cell Row="1" Col="0">="Dağ "&amp;"çileği"</gnm:Cell>
      </gnm:Cells>
    </gnm:Sheet>
  </gnm:Sheets>
</gnm:Workbook>
XML
LOCPATH="$work/locale" LC_ALL=tr_TR.UTF-8 ssconvert --export-type=Gnumeric_Excel:excel_biff7 \
    "$work/formul-95.gnumeric" "$out/formul-95.xls" 2>/dev/null

# Styles: the expiry date column first, then the prices' 0.00 and the stocks' 0.000.
cat >"$work/stok-kg.gnumeric" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
  <gnm:SheetNameIndex><gnm:SheetName>Sayfa1</gnm:SheetName></gnm:SheetNameIndex>
  <gnm:Sheets>
    <gnm:Sheet>
      <gnm:Name>Sayfa1</gnm:Name>
      <gnm:MaxCol>6</gnm:MaxCol><gnm:MaxRow>6</gnm:MaxRow>
      <gnm:Styles>
        <gnm:StyleRegion startCol="6" startRow="1" endCol="6" endRow="6"><gnm:Style Format="dd.mm.yyyy"/></gnm:StyleRegion>
        <gnm:StyleRegion startCol="2" startRow="1" endCol="3" endRow="6"><gnm:Style Format="0.00"/></gnm:StyleRegion>
        <gnm:StyleRegion startCol="4" startRow="1" endCol="4" endRow="6"><gnm:Style Format="0.000"/></gnm:StyleRegion>
        <gnm:StyleRegion startCol="3" startRow="5" endCol="3" endRow="5"><gnm:Style Format="dd.mm.yyyy"/></gnm:StyleRegion>
        <gnm:StyleRegion startCol="3" startRow="6" endCol="3" endRow="6"><gnm:Style Format="yyyy"/></gnm:StyleRegion>
      </gnm:Styles>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="60">Ürün Adı</gnm:Cell>
        <gnm:Cell Row="0" Col="1" ValueType="60">Barkod</gnm:Cell>
        <gnm:Cell Row="0" Col="2" ValueType="60">Alış</gnm:Cell>
        <gnm:Cell Row="0" Col="3" ValueType="60">Satış</gnm:Cell>
        <gnm:Cell Row="0" Col="4" ValueType="60">Stok</gnm:Cell>
        <gnm:Cell Row="0" Col="5" ValueType="60">Etiket</gnm:Cell>
        <gnm:Cell Row="0" Col="6" ValueType="60">Son Kullanma</gnm:Cell>
        <gnm:Cell Row="1" Col="0" ValueType="60">Çay 500 g</gnm:Cell>
        <gnm:Cell Row="1" Col="1" ValueType="40">8690000000101</gnm:Cell>
        <gnm:Cell Row="1" Col="2" ValueType="40">10</gnm:Cell>
        <gnm:Cell Row="1" Col="3" ValueType="40">20.5</gnm:Cell>
        <gnm:Cell Row="1" Col="4" ValueType="40">2.5</gnm:Cell>
        <gnm:Cell Row="1" Col="6" ValueType="40">46143</gnm:Cell>
        <gnm:Cell Row="2" Col="0" ValueType="60">Şeker 1 kg</gnm:Cell>
        <gnm:Cell Row="2" Col="1" ValueType="40">8690000000102</gnm:Cell>
        <gnm:Cell Row="2" Col="2" ValueType="40">20</gnm:Cell>
        <gnm:Cell Row="2" Col="3" ValueType="40">30.75</gnm:Cell>
        <gnm:Cell Row="2" Col="4" ValueType="40">7</gnm:Cell>
        <gnm:Cell Row="2" Col="6" ValueType="40">46173</gnm:Cell>
        <gnm:Cell Row="3" Col="0" ValueType="60">Su 0,5 L</gnm:Cell>
        <gnm:Cell Row="3" Col="1" ValueType="40">8690000000103</gnm:Cell>
        <gnm:Cell Row="3" Col="2" ValueType="40">3</gnm:Cell>
        <gnm:Cell Row="3" Col="3" ValueType="50">#N/A</gnm:Cell>
        <gnm:Cell Row="3" Col="4" ValueType="40">5</gnm:Cell>
        <gnm:Cell Row="4" Col="0" ValueType="60">Tuz</gnm:Cell>
        <gnm:Cell Row="4" Col="1" ValueType="40">8690000000104</gnm:Cell>
        <gnm:Cell Row="4" Col="2" ValueType="40">2</gnm:Cell>
        <gnm:Cell Row="4" Col="3" ValueType="40">4</gnm:Cell>
        <gnm:Cell Row="4" Col="4" ValueType="20">TRUE</gnm:Cell>
        <gnm:Cell Row="5" Col="0" ValueType="60">Un</gnm:Cell>
        <gnm:Cell Row="5" Col="1" ValueType="40">8690000000105</gnm:Cell>
        <gnm:Cell Row="5" Col="2" ValueType="40">5</gnm:Cell>
        <gnm:Cell Row="5" Col="3" ValueType="40">46143</gnm:Cell>
        <gnm:Cell Row="5" Col="4" ValueType="40">1</gnm:Cell>
        <gnm:Cell Row="6" Col="0" ValueType="60">Pirinç</gnm:Cell>
        <gnm:Cell Row="6" Col="1" ValueType="40">8690000000106</gnm:Cell>
        <gnm:Cell Row="6" Col="2" ValueType="40">40</gnm:Cell>
        <gnm:Cell Row="6" Col="3" ValueType="40">46143</gnm:Cell>
        <gnm:Cell Row="6" Col="4" ValueType="40">1</gnm:Cell>
      </gnm:Cells>
    </gnm:Sheet>
  </gnm:Sheets>
</gnm:Workbook>
XML
for form in 95:excel_biff7 97:excel_biff8; do
    LOCPATH="$work/locale" LC_ALL=tr_TR.UTF-8 ssconvert --export-type="Gnumeric_Excel:${form#*:}" \
        "$work/stok-kg.gnumeric" "$out/stok-kg-${form%%:*}.xls" 2>/dev/null
done
ls -l "$out/formul-95.xls" "$out/stok-kg-95.xls" "$out/stok-kg-97.xls"
