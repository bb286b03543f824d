#!/usr/bin/env bash
# Regenerates the workbook fixtures of tests/spreadsheet/fixtures: the same product sheet as openpyxl writes
# it, and as LibreOffice saves it in .xlsx and .xls. CI cannot run these writers cheaply, so their output is
# committed; run this script again after changing the content (keep it equal to the table in
# tests/spreadsheet/WorkbookReaderTest.cpp).
# Needs Debian's python3-openpyxl and libreoffice-calc-nogui (with the Turkish session below, no locale package:
# LibreOffice takes its language from LANG).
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

# Price lists as a Turkish desktop's spreadsheet program writes them (LibreOffice in a tr_TR session):
# - fiyat-tarih.xlsx/.xls: "1.5" typed for 1,5 in a price column and in the label column, which the program makes
#   the date 01.05.<this year> (the CSV import with Turkish as its language and special numbers detected, as typing
#   does);
# - formul.xls: stock, sale price, label and a note as formulas (numbers, text, truth values, a division by zero,
#   an empty text), each cell keeping the value it was last computed to;
# - bos-metin.xls: an empty text cell, which the .xls library refused as a workbook without sheets;
# - fiyat-1254.xlsx: fiyat-tarih.xlsx with its sheet and shared strings rewritten in windows-1254, as older
#   writers declared them.
turkish=(env LC_ALL=tr_TR.UTF-8 LANG=tr_TR.UTF-8 soffice --headless --norestore
    -env:UserInstallation="file://$work/profile-tr")
mkdir -p "$work/tr"
printf 'Ürün Adı;Barkod;Alış Fiyatı;Satış Fiyatı;Stok;Etiket\nÇay 500 g;8690000000101;1.5;2,75;10;1.5\nKahve 100 g;8690000000102;12,5;1.5;4;Kahve\n' >"$work/tr/Sayfa1.csv"
# 59 ";", 34 '"', 76 UTF-8, from line 1, language 1055 (Turkish), quoted fields as text no, special numbers yes.
"${turkish[@]}" --infilter='CSV:59,34,76,1,,1055,false,true' --convert-to 'xlsx:Calc MS Excel 2007 XML' --outdir "$work/tr" "$work/tr/Sayfa1.csv" >/dev/null
"${turkish[@]}" --infilter='CSV:59,34,76,1,,1055,false,true' --convert-to 'xls:MS Excel 97' --outdir "$work/tr" "$work/tr/Sayfa1.csv" >/dev/null
cp "$work/tr/Sayfa1.xlsx" "$out/fiyat-tarih.xlsx"
cp "$work/tr/Sayfa1.xls" "$out/fiyat-tarih.xls"

/usr/bin/python3 - "$work/tr" <<'PY'
import sys
from xml.sax.saxutils import escape, quoteattr

def cell(v):
    if v is None:
        return '<table:table-cell/>'
    if isinstance(v, tuple) and v[0] == 'formula':
        return '<table:table-cell table:formula=%s/>' % quoteattr('of:' + v[1])
    if isinstance(v, tuple) and v[0] == 'empty text':
        return '<table:table-cell office:value-type="string"><text:p></text:p></table:table-cell>'
    if isinstance(v, (int, float)):
        return '<table:table-cell office:value-type="float" office:value="%s"/>' % v
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(v)

def fods(path, rows):
    body = ''.join('<table:table-row>' + ''.join(cell(v) for v in r) + '</table:table-row>' for r in rows)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?><office:document '
                'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
                'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
                'office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>'
                '<table:table table:name="Sayfa1">' + body + '</table:table></office:spreadsheet></office:body>'
                '</office:document>')

f = lambda text: ('formula', text)
head = ['Ürün Adı', 'Barkod', 'Alış Fiyatı', 'Satış Fiyatı', 'Stok', 'Etiket', 'Not']
fods(sys.argv[1] + '/formul.fods', [head,
    ['Çay 500 g', 8690000000101, 10, f('=[.C2]*2'), f('=4*6'), f('="Çay "&"etiketi"'), f('=[.C2]>5')],
    ['Kahve 100 g', 8690000000102, 12.5, f('=ROUND([.C3]*1.6;2)'), f('=[.C3]+7.5'), None, f('=1=2')],
    ['Su 0,5 L', 8690000000103, 3, f('=1/0'), 5, None, None],
    ['Şeker 1 kg', 8690000000104, 20, 30, f('=""'), None, None]])
fods(sys.argv[1] + '/bos-metin.fods', [head[:5],
    ['Çay 500 g', 8690000000101, 10, 20, 24],
    ['Kahve 100 g', 8690000000102, 12.5, 20, ('empty text',)]])
PY
for name in formul bos-metin; do
    "${turkish[@]}" --convert-to 'xls:MS Excel 97' --outdir "$work/tr" "$work/tr/$name.fods" >/dev/null
    cp "$work/tr/$name.xls" "$out/$name.xls"
done

/usr/bin/python3 - "$out/fiyat-tarih.xlsx" "$out/fiyat-1254.xlsx" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as source, zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as target:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename in ('xl/worksheets/sheet1.xml', 'xl/sharedStrings.xml'):
            text = data.decode('utf-8').replace('encoding="UTF-8"', 'encoding="windows-1254"', 1)
            data = text.encode('cp1254')
        target.writestr(item, data)
PY
ls -l "$out"
