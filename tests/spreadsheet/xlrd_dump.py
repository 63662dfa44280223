"""Reads a workbook with xlrd, a reader independent of ours, and prints its first sheet as JSON.

Exits non-zero when xlrd reports any warning: it notices inconsistent sizes and tables that
other spreadsheet programs may refuse or repair.
"""
import io
import json
import struct
import sys

import xlrd
from xlrd import compdoc


def extsst_problems(path):
    """Checks that EXTSST, the index spreadsheet programs use to find shared strings without
    reading the whole table, points at the starts of strings. Returns a list of problems."""
    with open(path, "rb") as f:
        doc = compdoc.CompDoc(f.read(), logfile=io.StringIO())
    stream = doc.get_named_stream("Workbook")
    pos, records = 0, []
    while pos + 4 <= len(stream):
        rtype, size = struct.unpack("<HH", stream[pos:pos + 4])
        records.append((rtype, pos, stream[pos + 4:pos + 4 + size]))
        pos += 4 + size
        if rtype == 0x000A:  # EOF of the globals
            break
    sst = [i for i, r in enumerate(records) if r[0] == 0x00FC]
    ext = [r for r in records if r[0] == 0x00FF]
    if not sst or not ext:
        return ["SST or EXTSST missing"]
    i = sst[0]
    chunks = [records[i]]
    while i + 1 < len(records) and records[i + 1][0] == 0x003C:
        i += 1
        chunks.append(records[i])
    unique = struct.unpack("<I", chunks[0][2][4:8])[0]
    starts = []  # (stream offset, offset within its record) of every string
    ci, off = 0, 8
    for _ in range(unique):
        data = chunks[ci][2]
        if off >= len(data):
            ci, off = ci + 1, 0
            data = chunks[ci][2]
        starts.append((chunks[ci][1] + 4 + off, 4 + off))
        nchars, flags = struct.unpack("<HB", data[off:off + 3])
        off += 3
        got = 0
        while True:
            unit = 2 if flags & 1 else 1
            take = min((len(data) - off) // unit, nchars - got)
            off += take * unit
            got += take
            if got == nchars:
                break
            ci, off = ci + 1, 1
            data = chunks[ci][2]
            flags = data[0]
    payload = ext[0][2]
    per_bucket = struct.unpack("<H", payload[0:2])[0]
    problems = []
    for b in range((len(payload) - 2) // 8):
        ib, cb = struct.unpack("<IH", payload[2 + 8 * b:8 + 8 * b])
        want = starts[b * per_bucket] if b * per_bucket < len(starts) else None
        if want != (ib, cb):
            problems.append("bucket %d: %r, string starts at %r" % (b, (ib, cb), want))
    expected_buckets = (len(starts) + per_bucket - 1) // per_bucket if per_bucket else 0
    if (len(payload) - 2) // 8 != expected_buckets:
        problems.append("%d buckets for %d strings" % ((len(payload) - 2) // 8, len(starts)))
    return problems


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
    problems = []
    if not xlsx:
        problems = extsst_problems(path)
        widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
    result = {
        "sheets": book.nsheets,
        "name": sheet.name,
        "nrows": sheet.nrows,
        "ncols": sheet.ncols,
        "rows": rows,
        "widths": widths,
        "extsst_problems": problems,
    }
    if log.getvalue():
        print("xlrd warnings:\n" + log.getvalue(), file=sys.stderr)
        sys.exit(3)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
