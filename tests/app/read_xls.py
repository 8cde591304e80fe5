"""Prints what xlrd finds in a workbook: for each sheet its size, then its first two rows and its last one."""

import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)


def describe(cell):
    if cell.ctype != xlrd.XL_CELL_NUMBER:
        return repr(cell.value)
    return f"{cell.value} as {book.format_map[book.xf_list[cell.xf_index].format_key].format_str}"


sys.stdout.reconfigure(encoding="utf-8")
for sheet in book.sheets():
    print(sheet.name, sheet.nrows, sheet.ncols)
    for row in sorted({0, 1, sheet.nrows - 1} & set(range(sheet.nrows))):
        print(*map(describe, sheet.row(row)), sep="; ")
