#!/usr/bin/env python3
"""Writes platform/skinkit/Gb18030Tables.inc from Python's GB18030 codec (GB18030-2000).

Two tables the kit's text conversion needs beside code page 936:
- the four-byte codes of the basic plane: runs of consecutive four-byte codes (counted from
  81 30 81 30) that stand for consecutive characters;
- the two-byte codes to which GB18030 gives a character where code page 936 has a private-use
  one (CJK radicals, ideographic description characters and a few more). Code page 936 has
  no mapping for these characters, so they are recognised as the two-byte codes that Python's
  GBK codec does not decode but GB18030 decodes to a character outside the private-use area.
"""
import pathlib

def linear(code):
    b = code
    return (((b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30)

runs = []
for cp in range(0x80, 0x10000):
    if 0xD800 <= cp <= 0xDFFF:
        continue
    code = chr(cp).encode('gb18030')
    if len(code) != 4:
        continue
    n = linear(code)
    if runs and runs[-1][0] + runs[-1][2] == n and runs[-1][1] + runs[-1][2] == cp:
        runs[-1][2] += 1
    else:
        runs.append([n, cp, 1])

differing = []
for lead in range(0x81, 0xFF):
    for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFF)):
        code = bytes([lead, trail])
        character = ord(code.decode('gb18030'))
        if 0xE000 <= character <= 0xF8FF:
            continue
        try:
            code.decode('gbk')
            continue
        except UnicodeDecodeError:
            differing.append((lead << 8 | trail, character))

lines = ['// Made by tools/make_gb18030_tables.py; do not edit.',
         '// Four-byte codes of the basic plane: {first code counted from 81 30 81 30, its character, how many}.',
         'constexpr FourByteRun kFourByteRuns[] = {']
lines += ['    {%d, 0x%04X, %d},' % tuple(r) for r in runs]
lines += ['};', '',
          '// Two-byte codes that stand for these characters, where code page 936 reads private-use ones.',
          'constexpr TwoByteCharacter kTwoByteCharacters[] = {']
lines += ['    {0x%04X, 0x%04X},' % d for d in differing]
lines += ['};', '']
out = pathlib.Path(__file__).resolve().parent.parent / 'platform/skinkit/Gb18030Tables.inc'
out.write_text('\n'.join(lines))
print(len(runs), 'runs,', sum(r[2] for r in runs), 'codes;', len(differing), 'two-byte characters')
