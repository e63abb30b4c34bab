"""JSON as the content is checked in: objects one key a line, arrays of plain values (positions,
vertices, triangles, curve keys) on one line each, so that a one-value change to a level shows
as a one-line diff. Long arrays wrap at a fixed width, several values a line."""

import json

WIDTH = 100


def _flat(value):
    return not isinstance(value, (dict, list))


def _wrap(items, pad):
    lines, line = [], ""
    for item in items:
        if line and len(pad) + len(line) + len(item) + 2 > WIDTH:
            lines.append(line + ",")
            line = item
        else:
            line = f"{line}, {item}" if line else item
    lines.append(line)
    return lines


def _format(value, depth):
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{pad}{json.dumps(k)}: {_format(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * depth + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(_flat(v) for v in value):
            items = [json.dumps(v) for v in value]
            one = "[" + ", ".join(items) + "]"
            if depth + len(one) <= WIDTH:
                return one
            return "[\n" + "\n".join(pad + line for line in _wrap(items, pad)) + "\n" + " " * depth + "]"
        items = [pad + _format(v, depth + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * depth + "]"
    return json.dumps(value)


def dumps(value):
    """The checked-in text of value, ending in a newline."""
    return _format(value, 0) + "\n"


if __name__ == "__main__":
    import pathlib
    import sys

    # Rewrites the named files in place; their data does not change.
    for name in sys.argv[1:]:
        path = pathlib.Path(name)
        text = path.read_text()
        data = json.loads(text)
        path.write_text(dumps(data))
        assert json.loads(path.read_text()) == data, name
