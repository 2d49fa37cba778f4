#!/usr/bin/env python3
"""Writes the older-format style sheet fixtures of the settings tests (big-endian, version-coded
documents 22065 to 22113). Run by hand after a change; the .svs files are kept in the repository.

Each fixture is a settings part as the program's older versions wrote it: page blocks, the font
table, the page-setup record, margins, object lists, colours and the settings block. The "rich"
fixtures fill every skipped list with one record, so that a reader that miscounts any of them
reads the settings block from the wrong place."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def s16(value):
    return struct.pack('>h', value)


def s32(value):
    return struct.pack('>i', value)


def index_list(v, count, pairs):
    if count < 1 or v < 22100:
        return b''
    out = s16(0)
    for index, value in pairs:
        out += s16(index) + s16(value)
    return out + s16(-1)


def text_records(v, rich):
    out = b''
    if rich:
        c = 3
        out += s16(c)
        if v >= 22091:
            out += b'\0' * 2
        if v >= 22093:
            out += b'\0' * 2
        if v >= 22098:
            out += b'\0' * 4
        if v >= 22085:
            out += b'\0' * 5
            if v >= 22105:
                out += b'\0' * 8 + s16(1) + b'\0' * 2
            out += s16(1) + b'\0' * (10 if v >= 22102 else 40)
        else:
            out += b'\0' * 13
        out += b'abc'
    return out + s16(0)


def page_block(v, rich):
    n = m = u = w = 1 if rich else 0
    out = b''
    if v >= 22113:
        out += s16(0)
    out += s16(n) + b'\x11' * 16 * n + b'\x22' * (n if v >= 22084 else 2 * n)
    if v >= 22091:
        out += b'\x33' * 2 * n
    if v >= 22106:
        out += s16(1 if rich else 0) + b'\0' * (13 if rich else 0)
    out += b''.join(b'\x02ab' for _ in range(n))
    out += s16(m) + b'\0' * 6 * m
    if v >= 22106:
        out += s16(1 if rich else 0) + b'\0' * (4 if rich else 0)
    a = 0
    if v < 22091:
        a = 1 if rich else 0
        out += s16(a) + b'\0' * 10 * a
    t = 1 if rich else 0
    out += s16(t) + b'\0' * 4 * t
    if v >= 22069:
        out += s16(u) + b'\0' * u * ((1 if v < 22084 else 0) + 1 + 32 + (2 if v >= 22091 else 0))
    else:
        u = 0
    if v >= 22092:
        out += s16(w)
        for _ in range(w):
            out += s16(1) + b'\0' * 2 + (b'\0' if v >= 22094 else b'') + b'\0' * 16
    else:
        w = 0
    out += text_records(v, rich)
    if n > 0:
        out += index_list(v, n, [(0, 7)])
    out += index_list(v, m, [(0, 1)])
    out += index_list(v, a + u, [])
    out += index_list(v, w, [])
    if v >= 22103:
        out += (s16(-32767) + s16(2) + b'\0' * 8) if rich else s16(0)
    return out


def object_list(v, rich):
    out = b''
    if rich:
        out += s32(4) if v >= 22096 else s16(4)
        if v >= 22091:
            out += b'\0' * 2
        out += b'\0' * 32
        if v >= 22101:
            out += b'\0' * 4
        out += b'\xee' * 4
    return out + (s32(-1) if v >= 22096 else s16(-1))


def font_table(fonts):
    out = s16(len(fonts))
    for number, name in fonts:
        out += s16(number) + bytes([len(name)]) + name.encode('ascii')
    return out


def settings_block(v, bond_length=1080, bold_width=60, line_width=15, chain_angle=110,
                   label_size=10, caption_size=12, spacing=18, margin=40, hash_spacing=41):
    out = b''
    if v >= 22083:
        out += s16(bond_length)
    out += s16(bold_width) + s16(3) + bytes([1]) + s16(label_size) + s16(chain_angle)
    out += s16(4) + bytes([2]) + s16(caption_size)
    if v >= 22066:
        out += s16(line_width)
    if v >= 22087:
        out += s16(spacing) + s16(margin)
    if v >= 22088:
        out += bytes([1])
    if v >= 22104:
        out += bytes([0])
    if v >= 22097:
        out += s16(hash_spacing)
    if v >= 22089:
        out += b'\0' * 16
    if v >= 22104:
        out += b'\0' * 4
    return out


def style_sheet(v, rich=False, colors=None, grid=None, **settings):
    out = s16(v)
    blocks = 1
    if v >= 22100:
        if grid:
            out += s16(1) + s16(grid[0]) + s16(grid[1]) + b'\0' * 4
            blocks = grid[0] * grid[1] or 1
        else:
            out += s16(0)
    out += b''.join(page_block(v, rich) for _ in range(blocks))
    if v >= 22090:
        out += font_table([(3, 'Times'), (4, 'Helvetica')] if rich else [])
    if v < 22068:
        out += b'\0' * 4
    else:
        out += bytes(range(120))
    if 22070 <= v <= 22080:
        out += b'\0' * 4
    if v >= 22095:
        out += s16(360) + s16(540) + s16(720) + s16(900)
    if v >= 22082:
        out += b''.join(object_list(v, rich) for _ in range(blocks))
    if v >= 22098:
        colors = colors if colors is not None else []
        out += s16(len(colors))
        for color in colors:
            out += b''.join(struct.pack('>H', channel & 0xFFFF) for channel in color)
    return out + settings_block(v, **settings)


FIXTURES = {
    'v22100-no-colors.svs': style_sheet(22100),
    'v22100-one-color.svs': style_sheet(22100, colors=[(1, 2, 3)]),
    'v22065.svs': style_sheet(22065, chain_angle=75),
    'v22090-bold-zero.svs': style_sheet(22090, bold_width=0),
    'v22113-rich.svs': style_sheet(22113, rich=True, grid=(2, 1),
                                   colors=[(-1, -2, -3), (100, 200, 300), (7, 8, 9)]),
    'v22084-rich.svs': style_sheet(22084, rich=True),
    'v22100-rich.svs': style_sheet(22100, rich=True, colors=[(65535, 0, 0), (0, 0, 65535)]),
    'v22120.svs': s16(22120) + b'\0' * 40,
    'v22098.svs': s16(22098) + b'\0' * 40,
}

if __name__ == '__main__':
    for name, data in FIXTURES.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)
        print(name, len(data))
