"""Reads a workbook with xlrd, a reader independent of ours, and prints its first sheet as JSON.

Exits non-zero when xlrd reports any warning: it notices inconsistent sizes and tables that
other spreadsheet programs may refuse or repair.
"""
import io
import json
import sys

import xlrd


def main():
    path = sys.argv[1]
    log = io.StringIO()
    xlsx = path.lower().endswith(".xlsx")
    # xlrd keeps formatting (wrap, column widths) only for .xls files.
    book = xlrd.open_workbook(path, logfile=log, verbosity=0, formatting_info=not xlsx)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            wrap = False
            if not xlsx and cell.xf_index is not None:
                wrap = bool(book.xf_list[cell.xf_index].alignment.text_wrapped)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                row.append(["t", cell.value, wrap])
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(["n", cell.value, wrap])
            elif cell.ctype == xlrd.XL_CELL_DATE:
                row.append(["d", list(xlrd.xldate_as_tuple(cell.value, book.datemode)), wrap])
            elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                row.append(["e", None, wrap])
            else:
                row.append(["?", repr(cell.value), wrap])
        rows.append(row)
    widths = {}
    if not xlsx:
        widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
    result = {
        "sheets": book.nsheets,
        "name": sheet.name,
        "nrows": sheet.nrows,
        "ncols": sheet.ncols,
        "rows": rows,
        "widths": widths,
    }
    if log.getvalue():
        print("xlrd warnings:\n" + log.getvalue(), file=sys.stderr)
        sys.exit(3)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
