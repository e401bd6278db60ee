#!/usr/bin/python3
"""Reads a workbook with Debian's independent readers and prints it as JSON.

    read_workbook.py xlrd|openpyxl|odf PATH   -> {"sheets": [{"name", "rows", "formats", ...}]}
    read_workbook.py make-xls PATH            -> writes a workbook with xlwt (another program's file)
    read_workbook.py make-xls-FEATURE PATH    -> a small xlwt workbook with one FEATURE (see FEATURES),
                                                 or all of them with make-xls-rich

Cells are null (empty), numbers or strings; trailing empty cells and rows are
dropped.  "formats" gives the number format of each number cell (null for the
rest) where the reader knows it.
"""
import json
import struct
import sys
import zipfile


def trim(rows):
    rows = [list(r) for r in rows]
    for r in rows:
        while r and r[-1] is None:
            r.pop()
    while rows and not rows[-1]:
        rows.pop()
    return rows


def xls_footers(path):
    """Footer text of each sheet, in stream order, read from the raw records."""
    from xlrd import compdoc
    with open(path, "rb") as f:
        data = f.read()
    stream = compdoc.CompDoc(data).get_named_stream("Workbook")
    footers, pos, in_sheet, current = [], 0, False, None
    while pos + 4 <= len(stream):
        rtype, size = struct.unpack_from("<HH", stream, pos)
        body = stream[pos + 4: pos + 4 + size]
        pos += 4 + size
        if rtype == 0x0809:
            in_sheet = struct.unpack_from("<H", body, 2)[0] == 0x10
            current = None
        elif rtype == 0x0015 and in_sheet and size >= 3:
            cch, flags = struct.unpack_from("<HB", body, 0)
            raw = body[3:]
            current = raw[:2 * cch].decode("utf-16-le") if flags & 1 else raw[:cch].decode("latin-1")
        elif rtype == 0x000A and in_sheet:
            footers.append(current)
            in_sheet = False
    return footers


def read_xlrd(path):
    import xlrd
    is_xls = not path.endswith(".xlsx")
    book = xlrd.open_workbook(path, formatting_info=is_xls)
    footers = xls_footers(path) if is_xls else []
    sheets = []
    for i, sh in enumerate(book.sheets()):
        rows, formats = [], []
        for r in range(sh.nrows):
            row, frow = [], []
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                fmt = None
                if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK:
                    value = None
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    value = cell.value
                else:
                    value = cell.value
                    if is_xls:
                        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                row.append(value)
                frow.append(fmt)
            rows.append(row)
            formats.append(frow)
        entry = {"name": sh.name, "rows": trim(rows), "formats": formats}
        if is_xls:
            entry["footer"] = footers[i] if i < len(footers) else None
            entry["default_row_height"] = sh.default_row_height
        sheets.append(entry)
    return {"sheets": sheets}


def read_openpyxl(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        rows, formats = [], []
        for row in ws.iter_rows():
            rows.append([c.value for c in row])
            formats.append([c.number_format if isinstance(c.value, (int, float)) else None for c in row])
        sheets.append({"name": ws.title, "rows": trim(rows), "formats": formats})
    return {"sheets": sheets}


def read_odf(path):
    from odf.opendocument import load
    from odf.namespaces import NUMBERNS, STYLENS, TABLENS, OFFICENS
    from odf.table import Table, TableRow, TableCell
    from odf import teletype

    with zipfile.ZipFile(path) as z:
        first = z.infolist()[0]
        container = {"first": first.filename, "stored": first.compress_type == zipfile.ZIP_STORED,
                     "extra": len(first.extra), "mimetype": z.read("mimetype").decode()}
    doc = load(path)

    # Cell style -> number format text such as "#,##0.00".
    data_styles = {}
    elements = [n for n in doc.automaticstyles.childNodes + doc.styles.childNodes if n.nodeType == n.ELEMENT_NODE]
    for el in elements:
        if el.qname == (NUMBERNS, "number-style"):
            for num in el.childNodes:
                if num.qname == (NUMBERNS, "number"):
                    dec = int(num.getAttrNS(NUMBERNS, "decimal-places") or 0)
                    grouping = num.getAttrNS(NUMBERNS, "grouping") == "true"
                    text = ("#,##0" if grouping else "0") + ("." + "0" * dec if dec else "")
                    data_styles[el.getAttrNS(STYLENS, "name")] = text
    cell_formats = {}
    for el in elements:
        if el.qname == (STYLENS, "style"):
            ds = el.getAttrNS(STYLENS, "data-style-name")
            if ds:
                cell_formats[el.getAttrNS(STYLENS, "name")] = data_styles.get(ds)

    sheets = []
    for table in doc.spreadsheet.getElementsByType(Table):
        rows, formats = [], []
        for tr in table.getElementsByType(TableRow):
            row, frow = [], []
            for cell in tr.getElementsByType(TableCell):
                repeat = int(cell.getAttrNS(TABLENS, "number-columns-repeated") or 1)
                vtype = cell.getAttrNS(OFFICENS, "value-type")
                fmt = None
                if vtype == "float":
                    value = float(cell.getAttrNS(OFFICENS, "value"))
                    fmt = cell_formats.get(cell.getAttrNS(TABLENS, "style-name"))
                elif vtype == "string":
                    value = teletype.extractText(cell)
                else:
                    value = None
                row.extend([value] * min(repeat, 1024))
                frow.extend([fmt] * min(repeat, 1024))
            rows.append(row)
            formats.append(frow)
        sheets.append({"name": table.getAttrNS(TABLENS, "name"), "rows": trim(rows), "formats": formats})
    return {"sheets": sheets, "container": container}


def make_xls(path):
    """A workbook as another program writes it: three sheets, formats, a date, a formula."""
    import datetime
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    notes = book.add_sheet("Notes")
    bold = xlwt.easyxf("font: bold on")
    notes.write(0, 0, "Core", bold)
    notes.write(0, 1, "µi")
    notes.write(1, 0, "RM 10")
    notes.write(1, 1, 2300, xlwt.easyxf(num_format_str="0.0"))
    notes.write(2, 0, "Checked")
    notes.write(2, 1, datetime.date(2024, 3, 15), xlwt.easyxf(num_format_str="YYYY-MM-DD"))
    notes.write(3, 0, "Sum")
    notes.write(3, 1, xlwt.Formula("B2*2"))
    old = book.add_sheet("GBX - User core data")
    old.write(0, 0, "old header")
    for r in range(1, 6):
        old.write(r, 0, "stale row %d" % r)
    other = book.add_sheet("Other")
    other.write(4, 2, 1.25)
    other.write(5, 3, "Ω & <tag>")
    book.save(path)


def make_feature_xls(feature, path):
    """A user's workbook with one thing a value-only rewrite would lose."""
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Costs")
    everything = feature == "rich"
    sheet.write(0, 0, "Item", xlwt.easyxf("font: bold on; pattern: pattern solid, fore_colour yellow")
                if everything or feature == "bold-fill" else xlwt.Style.default_style)
    sheet.write(0, 1, "Price")
    sheet.write(0, 2, "Count")
    sheet.write(1, 0, "Ferrite")
    sheet.write(1, 1, 7.4, xlwt.easyxf(num_format_str='"$"#,##0.00') if everything or feature == "currency"
                else xlwt.Style.default_style)
    sheet.write(1, 2, 3)
    if everything or feature == "formula":
        sheet.write(2, 1, xlwt.Formula("B2*C2"))
        sheet.write(3, 1, xlwt.Formula("SUM(B2:B3)"))
    if everything or feature == "percent":
        sheet.write(4, 1, 0.25, xlwt.easyxf(num_format_str="0%"))
    if everything or feature == "merged":
        sheet.write_merge(5, 5, 0, 2, "merged over three columns")
    if everything or feature == "widths":
        sheet.col(0).width = 256 * 30
    if everything or feature == "boolean":
        sheet.write(6, 0, True)
    if everything or feature == "hidden":
        hidden = book.add_sheet("Hidden")
        hidden.write(0, 0, "secret")
        hidden.visibility = 1
    if everything:
        mine = book.add_sheet("Steinmetz")  # named like the export's sheet
        mine.write(0, 0, "the user's own notes")
    book.save(path)


FEATURES = ["plain", "bold-fill", "currency", "formula", "percent", "merged", "widths", "boolean", "hidden", "rich"]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: read_workbook.py xlrd|openpyxl|odf|make-xls PATH")
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "make-xls":
        make_xls(path)
        print("written")
        return
    if mode.startswith("make-xls-") and mode[len("make-xls-"):] in FEATURES:
        make_feature_xls(mode[len("make-xls-"):], path)
        print("written")
        return
    readers = {"xlrd": read_xlrd, "openpyxl": read_openpyxl, "odf": read_odf}
    json.dump(readers[mode](path), sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
