#!/usr/bin/env python3
"""The command words in the README's "How to play" and in the manual page must be the
same, and each must be a word of the game's command table; every word of the table must
be documented, the GO forms through the "GO NORTH ..." that stands for all four.
Prints what differs and exits 1, or exits 0.

    commands_documented.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

COMMAND = re.compile(r"^[A-Z]+(?: [A-Z]+)?$")


def game_words(source: Path) -> set[str]:
    text = (source / "adventure/command_step.cpp").read_text()
    words = set()
    for body in re.findall(r"constexpr std::string_view \w+Words\[\] = \{([^}]*)\};", text):
        words.update(re.findall(r'"([^"]+)"', body))
    return words


def readme_words(source: Path) -> set[str]:
    text = (source / "README.md").read_text()
    section = text.split("## How to play", 1)[1].split("\n## ", 1)[0]
    table = [line for line in section.splitlines() if line.startswith("| `")]
    return {word for line in table for word in re.findall(r"`([^`]+)`", line.split("|")[1])}


def manual_words(source: Path) -> set[str]:
    text = (source / "desktop/dunmarrow.6.in").read_text()
    section = text.split(".SH HOW TO PLAY", 1)[1].split(".SS", 1)[0]
    words = set()
    lines = section.splitlines()
    for index, line in enumerate(lines):
        if line == ".TP":
            # The tag line: bold words in quotes or alone, with plain text between.
            tag = lines[index + 1]
            words.update(re.findall(r'"([^"]+)"|(?<=[ ])([A-Z]+)(?=[ ]|$)', tag))
    return {quoted or alone for quoted, alone in words if COMMAND.match(quoted or alone)}


def main() -> int:
    source = Path(sys.argv[1])
    game, readme, manual = game_words(source), readme_words(source), manual_words(source)
    problems = []
    if readme != manual:
        problems.append(f"README only: {sorted(readme - manual)}; manual only: {sorted(manual - readme)}")
    for name, documented in (("README", readme), ("manual", manual)):
        unknown = documented - game
        if unknown:
            problems.append(f"{name} documents words the game does not know: {sorted(unknown)}")
        go_forms = {word for word in game if word.startswith("GO ")} if "GO NORTH" in documented else set()
        missing = game - documented - go_forms
        if missing:
            problems.append(f"{name} leaves out the game's words: {sorted(missing)}")
    if not game or not readme:
        problems.append("no command words found")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
