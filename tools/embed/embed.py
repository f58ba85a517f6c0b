#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the built data set into an assembler file and a lookup table.

usage: embed.py RES_DIR OUT_DIR

RES_DIR holds one folder per resource type (JPEG, BITMAP, TEXT); every file in it
becomes a resource named after the file without its extension, in upper case.
The bytes are pulled in with .incbin, so even large pictures cost no compile time.
"""
import os
import sys

TYPES = ("JPEG", "BITMAP", "TEXT")


def main():
    res_dir, out_dir = sys.argv[1], sys.argv[2]
    entries = []
    for rtype in TYPES:
        folder = os.path.join(res_dir, rtype)
        if not os.path.isdir(folder):
            continue
        for fname in sorted(os.listdir(folder)):
            path = os.path.join(folder, fname)
            if not os.path.isfile(path):
                continue
            name = os.path.splitext(fname)[0].upper()
            entries.append((rtype, name, os.path.abspath(path), os.path.getsize(path)))

    asm = ['\t.section .rodata']
    for i, (_, _, path, _) in enumerate(entries):
        asm += ['\t.balign 16', f'\t.globl qm_res_{i}', f'qm_res_{i}:', f'\t.incbin "{path}"']
    asm.append('\t.section .note.GNU-stack,"",@progbits')

    cpp = ['#include "toolkit/ResourceTable.h"', '', 'extern "C" {']
    cpp += [f'extern const unsigned char qm_res_{i}[];' for i in range(len(entries))]
    cpp += ['}', '', 'namespace tk {', '']
    if entries:
        cpp.append('const ResourceEntry kResourceTable[] = {')
        for i, (rtype, name, _, size) in enumerate(entries):
            cpp.append(f'    {{"{rtype}", "{name}", qm_res_{i}, {size}u}},')
        cpp.append('};')
    else:
        cpp.append('const ResourceEntry kResourceTable[] = {{"", "", nullptr, 0u}};')
    cpp.append(f'const std::size_t kResourceCount = {len(entries)}u;')
    cpp += ['', '}  // namespace tk', '']

    write_if_changed(os.path.join(out_dir, 'resources.S'), '\n'.join(asm) + '\n')
    write_if_changed(os.path.join(out_dir, 'resources_table.cpp'), '\n'.join(cpp))


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                os.utime(path)
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
