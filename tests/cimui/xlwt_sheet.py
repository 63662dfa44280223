"""Writes one .xls sheet with xlwt, a writer independent of ours, from a JSON description.

usage: xlwt_sheet.py PATH < sheet.json

The description is a list of rows, each a list of cells:
  "text"                 a text cell
  12345, 0.5             a number cell
  {"date": [y, m, d]}    a date cell shown as yyyy/mm/dd
  null                   no cell at all
The first row is the row of headings, as our export writes it.
"""
import datetime
import json
import sys

import xlwt


def main(path):
    rows = json.load(sys.stdin)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("名單")
    date_style = xlwt.easyxf(num_format_str="yyyy/mm/dd")
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            if cell is None:
                continue
            if isinstance(cell, dict):
                sheet.write(r, c, datetime.date(*cell["date"]), date_style)
            else:
                sheet.write(r, c, cell)
    book.save(path)


if __name__ == "__main__":
    main(sys.argv[1])
