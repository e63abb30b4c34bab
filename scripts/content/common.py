"""What every generator module shares: where the content goes and how it is written, the vehicle
kinds and themes that scenes and templates index, ids for the objects of one template, and the
drawn shapes (boxes and discs as MeshFilter triangles)."""

import math
import pathlib
import struct
import zlib

import jsonfmt

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent / "assets"

THEMES = {"Green": 0, "Orange": 1}
THEME_COLOURS = {"Green": [0.29, 0.36, 0.2, 1], "Orange": [0.78, 0.45, 0.12, 1]}
VEHICLE_TYPES = ["Jeep", "Tank", "TrailerTruck", "CargoPlane", "Ambulance", "PrisonerTruck",
                 "VIP_Jeep", "MissileTruck"]


def write(path, data):
    path = ROOT / path
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(jsonfmt.dumps(data))


# --- small binary assets ---------------------------------------------------------------------

def png(path, rgb):
    """A 4x4 texture of one colour."""
    raw = b"".join(b"\x00" + bytes(rgb) * 4 for _ in range(4))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    body = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    target = ROOT / path
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(body)



def material(name, colour, texture=None, shader="Mobile/Diffuse"):
    data = {"shader": shader, "color": colour}
    if texture:
        data["mainTexture"] = texture
    write(f"materials/{name}.material.json", data)


# --- shapes ------------------------------------------------------------------------------------
# Drawn shapes are the MeshFilter's own triangles in the object's space, so that no object needs
# a scale (its colliders and children keep their sizes) and references to its renderer stay.

def outward(vertices, triangles, centre):
    """Orders each triangle so that its normal points away from the centre of its shape."""
    ordered = []
    for i in range(0, len(triangles), 3):
        a, b, c = (vertices[j] for j in triangles[i:i + 3])
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        normal = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        away = sum(normal[k] * ((a[k] + b[k] + c[k]) / 3 - centre[k]) for k in range(3))
        ordered += triangles[i:i + 3] if away >= 0 else [triangles[i], triangles[i + 2],
                                                          triangles[i + 1]]
    return ordered


def mesh(vertices, triangles, centre):
    vertices = [[round(x, 3) for x in v] for v in vertices]
    return {"type": "MeshFilter", "fields": {
        "vertices": vertices, "triangles": outward(vertices, triangles, centre)}}


def box(size, centre=(0, 0, 0)):
    """A box of that size (m) about `centre`."""
    vertices = [[centre[0] + sx * size[0] / 2, centre[1] + sy * size[1] / 2,
                 centre[2] + sz * size[2] / 2] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return mesh(vertices, [i for a, b, c, d in faces for i in (a, b, c, a, c, d)], centre)


def disc(radius, width, sides=16):
    """A cylinder lying across the x axis, as a wheel or a coin stands."""
    ring = [(radius * math.cos(2 * math.pi * i / sides), radius * math.sin(2 * math.pi * i / sides))
            for i in range(sides)]
    vertices = [[x, y, z] for x in (-width / 2, width / 2) for y, z in ring]
    vertices += [[-width / 2, 0, 0], [width / 2, 0, 0]]
    triangles = []
    for i in range(sides):
        j = (i + 1) % sides
        triangles += [i, j, sides + j, i, sides + j, sides + i,
                      2 * sides, i, j, 2 * sides + 1, sides + i, sides + j]
    return mesh(vertices, triangles, (0, 0, 0))


def shape(name, shape_mesh, materials, position=(0, 0, 0)):
    """A drawn part of its own, with no collider."""
    return {"name": name, "position": list(position), "components": [
        shape_mesh, {"type": "MeshRenderer", "fields": {"sharedMaterials": materials}}]}


# --- ids ---------------------------------------------------------------------------------------

class Ids:
    def __init__(self):
        self.next = 1

    def __call__(self):
        self.next += 1
        return self.next
