#!/usr/bin/env python3
"""The manual page is the one full list of the game's commands and keys; everything else
that names them is held to it:

- the manual's commands are the game's command table, word for word (the GO forms
  through the "GO NORTH ..." that stands for all four);
- every command the game's help screen and its --help text name is one of the manual's;
- every command and key the README names under "How to play" is one of the manual's.

Prints what differs and exits 1, or exits 0.

    commands_documented.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

COMMAND = re.compile(r"^[A-Z]+(?: [A-Z]+)?$")
# A key as the README and the manual write it: Ctrl with a key, or a named key.
KEY = re.compile(r"\b(Ctrl\+[A-Z][a-z]*|Backspace|Enter)\b")


def section(text: str, start: str, end: str) -> str:
    if start not in text:
        raise SystemExit(f"no {start!r} found")
    return text.split(start, 1)[1].split(end, 1)[0]


def game_words(source: Path) -> set[str]:
    text = (source / "adventure/command_step.cpp").read_text()
    words = set()
    for body in re.findall(r"constexpr std::string_view \w+Words\[\] = \{([^}]*)\};", text):
        words.update(re.findall(r'"([^"]+)"', body))
    return words


def help_screen_words(source: Path) -> set[str]:
    """The commands before " - " on the help screen: "NORTH, SOUTH, EAST, OR WEST - ..."."""
    text = (source / "adventure/command_step.cpp").read_text()
    body = section(text, "HelpScreen[] = {", "};")
    words = set()
    for line in re.findall(r'"([^"]*)"', body):
        if " - " in line:
            names = line.split(" - ", 1)[0]
            words.update(word.strip() for word in re.split(r",|\bOR\b", names) if word.strip())
    return words


def usage_words(source: Path) -> set[str]:
    """The commands the --help text names: the capitalised words of its "In the game" line."""
    text = (source / "adventure/main.cpp").read_text()
    sentence = section(text, "In the game,", ".")
    return set(re.findall(r"\b[A-Z]{2,}\b", sentence))


def manual_tags(source: Path, start: str, end: str) -> list[str]:
    """The tag line after each .TP of a section of the manual page."""
    lines = section((source / "desktop/dunmarrow.6.in").read_text(), start, end).splitlines()
    return [lines[index + 1] for index, line in enumerate(lines[:-1]) if line == ".TP"]


def manual_commands(source: Path) -> set[str]:
    words = set()
    for tag in manual_tags(source, ".SH HOW TO PLAY", ".SS"):
        # Bold words in quotes or alone, with plain text between.
        words.update(re.findall(r'"([^"]+)"|(?<=[ ])([A-Z]+)(?=[ ]|$)', tag))
    return {quoted or alone for quoted, alone in words if COMMAND.match(quoted or alone)}


def manual_keys(source: Path) -> set[str]:
    return {key for tag in manual_tags(source, ".SS Keys", ".SH") for key in KEY.findall(tag)}


def readme_commands_and_keys(source: Path) -> tuple[set[str], set[str]]:
    text = section((source / "README.md").read_text(), "## How to play", "\n## ")
    text = re.sub(r"```.*?```", "", text, flags=re.S)  # code blocks, whose fences are no quotes
    commands = {word for word in re.findall(r"`([^`]+)`", text) if COMMAND.match(word)}
    return commands, set(KEY.findall(text))


def main() -> int:
    source = Path(sys.argv[1])
    game, manual, keys = game_words(source), manual_commands(source), manual_keys(source)
    problems = []
    if not game or not manual or not keys:
        problems.append(f"found no command words or keys: game {len(game)}, manual {len(manual)}, keys {len(keys)}")
    go_forms = {word for word in game if word.startswith("GO ")} if "GO NORTH" in manual else set()
    if manual - game:
        problems.append(f"the manual page documents words the game does not know: {sorted(manual - game)}")
    if game - manual - go_forms:
        problems.append(f"the manual page leaves out the game's words: {sorted(game - manual - go_forms)}")
    readme_commands, readme_keys = readme_commands_and_keys(source)
    for name, named in (("the help screen", help_screen_words(source)), ("--help", usage_words(source)),
                        ("the README", readme_commands)):
        if not named:
            problems.append(f"{name} names no command")
        if named - manual:
            problems.append(f"{name} names commands the manual page does not: {sorted(named - manual)}")
    if readme_keys - keys:
        problems.append(f"the README names keys the manual page's Keys do not: {sorted(readme_keys - keys)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
