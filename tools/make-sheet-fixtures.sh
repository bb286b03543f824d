#!/usr/bin/env bash
# Regenerates the workbook fixtures of tests/spreadsheet/fixtures: the same product sheet as openpyxl writes
# it, and as LibreOffice saves it in .xlsx and .xls. CI cannot run these writers cheaply, so their output is
# committed; run this script again after changing the content (keep it equal to the table in
# tests/spreadsheet/WorkbookReaderTest.cpp).
# Needs Debian's python3-openpyxl and libreoffice-calc-nogui.
# The damaged workbooks in fixtures/damaged/ are files a shop was handed, kept as they came; this script leaves
# them alone.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/spreadsheet/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

/usr/bin/python3 - "$work/urunler.xlsx" <<'PY'
import sys
from openpyxl import Workbook
from openpyxl.styles import Font

wb = Workbook()
notes = wb.active
notes.title = "Açıklama"
notes["A1"] = "Ürünler ikinci sayfadadır."

sheet = wb.create_sheet("Sayfa1")
rows = [
    ["Ürün Adı", "Barkod", "Alış Fiyatı", "Satış Fiyatı", "Stok", "Etiket", "Not"],
    ["Çikolata Bitter 80 g", 8690000000001, 12.5, 19.99, 40, "Yerli Üretim", "fazla"],
    ["Su 0,5 L", "8690000000002", 3, 5.5, None, None, None],
    ["İçecek ŞİŞE 1 L", 8690000000003, 99.90000000000001, 120, 7.25, None, None],
    ['Kağıt Havlu "Çift"', "0012345", "12,75", 15, 0, "x", None],
]
for r, values in enumerate(rows, start=1):
    for c, value in enumerate(values, start=1):
        if value is not None:
            sheet.cell(row=r, column=c, value=value)
# A formatted row without values after the products: readers must not count it.
for c in range(1, 6):
    sheet.cell(row=7, column=c).font = Font(bold=True)

other = wb.create_sheet("Sayfa2")
other["A1"] = "Başka"
other["B2"] = 1
wb.save(sys.argv[1])
PY

cp "$work/urunler.xlsx" "$out/urunler-openpyxl.xlsx"
mkdir -p "$work/xlsx" "$work/xls"
soffice --headless --norestore -env:UserInstallation="file://$work/profile" --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$work/xlsx" "$work/urunler.xlsx" >/dev/null
soffice --headless --norestore -env:UserInstallation="file://$work/profile" --convert-to xls:"MS Excel 97" --outdir "$work/xls" "$work/urunler.xlsx" >/dev/null
cp "$work/xlsx/urunler.xlsx" "$out/urunler-libreoffice.xlsx"
cp "$work/xls/urunler.xls" "$out/urunler-libreoffice.xls"
ls -l "$out"
