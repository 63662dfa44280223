"""Writes import fixtures with xlwt, a writer independent of ours.

usage: xlwt_fixture.py KIND PATH
  staff      a staff list: Chinese text, whole and fractional numbers, dates, a date-time,
             empty cells, check-box texts "1" and "", and a second sheet that is the active one
  rows3x4    three rows by four columns of text, nothing else
"""
import datetime
import sys

import xlwt


def staff(path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("儲存場所")
    date_style = xlwt.easyxf(num_format_str="yyyy/mm/dd")
    datetime_style = xlwt.easyxf(num_format_str="yyyy/mm/dd hh:mm")
    for c, text in enumerate(["場所編號", "場所名稱", "地址", "辦公室", "日期", "數量", "比例"]):
        sheet.write(0, c, text)
    sheet.write(1, 0, "GS-001")
    sheet.write(1, 1, "霽嶺市第一儲存場所")
    sheet.write(1, 2, "中正路 1 號\n二樓")
    sheet.write(1, 3, "1")
    sheet.write(1, 4, datetime.date(2024, 2, 29), date_style)
    sheet.write(1, 5, 12)
    sheet.write(1, 6, 0.25)
    sheet.write(2, 0, "GS-002")
    sheet.write(2, 1, "倉庫")
    # columns 2 and 3 empty: no address, box not ticked
    sheet.write(2, 4, datetime.datetime(2025, 12, 31, 23, 59), datetime_style)
    sheet.write(2, 5, -7)
    other = book.add_sheet("其他")
    other.write(0, 0, "not this one")
    other.set_selected(True)
    book.active_sheet = 1
    book.save(path)


def rows3x4(path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("S")
    for r in range(3):
        for c in range(4):
            sheet.write(r, c, "r%dc%d" % (r, c))
    book.save(path)


if __name__ == "__main__":
    {"staff": staff, "rows3x4": rows3x4}[sys.argv[1]](sys.argv[2])
