# Builds every vehicle's model and writes it to assets/models/<Name>.glb.
#
#   blender -b --python tools/models/make_cars.py
#
# The cars' templates are the source of truth for where each piece sits and how big its box is
# (the box stays the collider of a part knocked loose), so this script reads them and dresses
# each box up, painted in the holder's colour with trim, metal and lights to go with it: one glTF node per template child that draws, named after it, with its geometry
# in the child's own frame, plus four wheel nodes. Coordinates in the files are the game's: x to
# the right, y up, z forward, metres. Same script, same files: nothing here is random but seeded.

import bpy
import bmesh
import json
import math
import os
import random
import sys
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from car_layout import BATTLE, CAREER, WHEELS, car_layout  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates")
OUT = os.path.join(ROOT, "assets", "models")

# The game's frame (left-handed, y up, z forward) as Blender sees it after its glTF exporter
# turns z-up into y-up: game (x, y, z) is Blender (x, -z, y). A proper rotation, so outward
# faces stay outward.
GAME_TO_BLENDER = Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def blender_point(p):
    return Vector((p[0], -p[2], p[1]))


def unique(items):
    """Items once each, in the order first met: sets of mesh elements would order them by
    address, and the files would change from run to run."""
    return list(dict.fromkeys(items))


class Look:
    """The colours one model is painted in."""

    def __init__(self, paint, wreck):
        self.wreck = wreck
        soot = (0.09, 0.075, 0.065)
        self.paint = soot if wreck else paint
        self.trim = (0.05, 0.045, 0.04) if wreck else tuple(c * 0.45 for c in paint)
        self.metal = (0.16, 0.15, 0.14) if wreck else (0.55, 0.56, 0.58)
        self.dark = (0.04, 0.035, 0.03) if wreck else (0.09, 0.09, 0.1)
        self.tyre = (0.025, 0.022, 0.02) if wreck else (0.045, 0.045, 0.05)
        self.glass = (0.02, 0.02, 0.02) if wreck else (0.12, 0.2, 0.26)
        self.light = (0.1, 0.08, 0.05) if wreck else (1.0, 0.93, 0.6)
        self.tail = (0.08, 0.04, 0.03) if wreck else (0.8, 0.06, 0.04)


class Piece:
    """One node's mesh under construction, in the node's own frame (game axes)."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.materials = []

    def _slot(self, colour):
        key = tuple(round(c, 3) for c in colour)
        if key not in self.materials:
            self.materials.append(key)
        return self.materials.index(key)

    def _finish(self, verts, colour, matrix):
        bmesh.ops.transform(self.bm, matrix=GAME_TO_BLENDER @ matrix, verts=verts)
        slot = self._slot(colour)
        for f in unique(f for v in verts for f in v.link_faces):
            f.material_index = slot
            f.smooth = False

    def box(self, centre, size, colour, bevel=0.0, taper=1.0):
        """A box; `bevel` chamfers its edges (metres), `taper` narrows its top in x and z."""
        made = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        for v in made:
            if v.co.z > 0 and taper != 1.0:  # still in unit space, Blender's z is the game's y
                v.co.x *= taper
                v.co.y *= taper
        if bevel > 0:
            edges = unique(e for v in made for e in v.link_edges)
            limit = 0.45 * min(size)
            out = bmesh.ops.bevel(self.bm, geom=edges + made, offset=min(bevel, limit) / max(size),
                                  segments=1, affect="EDGES", profile=0.5)
            made = unique([v for v in made if v.is_valid] + out["verts"])
        # The unit cube stands in Blender space; turn it to game axes before scaling it.
        to_game = GAME_TO_BLENDER.inverted()
        bmesh.ops.transform(self.bm, matrix=to_game, verts=made)
        scale = Matrix.Diagonal((size[0], size[1], size[2], 1.0))
        self._finish(made, colour, Matrix.Translation(centre) @ scale)

    def cylinder(self, centre, radius, length, axis, colour, segments=16, radius2=None):
        """Along the game axis `axis` ('x', 'y' or 'z'); radius2 makes it a cone at the + end."""
        made = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segments, radius1=radius,
                                     radius2=radius if radius2 is None else radius2,
                                     depth=length)["verts"]
        # Blender's cone runs along its z: as game axes that is y after the frame change.
        bmesh.ops.transform(self.bm, matrix=GAME_TO_BLENDER.inverted(), verts=made)
        turn = {"x": Matrix.Rotation(-math.pi / 2, 4, "Z"), "y": Matrix.Identity(4),
                "z": Matrix.Rotation(math.pi / 2, 4, "X")}[axis]
        self._finish(made, colour, Matrix.Translation(centre) @ turn)

    def sphere(self, centre, radius, colour):
        # An icosphere: the exporter writes the uv sphere's poles differently from run to run.
        made = bmesh.ops.create_icosphere(self.bm, subdivisions=2, radius=radius)["verts"]
        bmesh.ops.transform(self.bm, matrix=GAME_TO_BLENDER.inverted(), verts=made)
        self._finish(made, colour, Matrix.Translation(centre))

    def crumple(self, rng, amount):
        for v in self.bm.verts:
            v.co += Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 0.3))) * amount


# ---- the pieces, by what they are -------------------------------------------------------------

def wheel(p, radius, width, look, lugs):
    p.cylinder((0, 0, 0), radius * 0.9, width, "x", look.tyre, segments=20)
    # Chunky tread: blocks standing proud of the tyre all round, alternating sides, each turned
    # about the axle (the game's x is Blender's x too).
    for i in range(lugs):
        before = set(p.bm.verts)
        side = (0.2 if i % 2 else -0.2) * width
        p.box((side, radius * 0.93, 0), (width * 0.55, radius * 0.14, radius * 0.22), look.tyre)
        lug = [v for v in p.bm.verts if v not in before]
        bmesh.ops.rotate(p.bm, verts=lug, cent=(0, 0, 0),
                         matrix=Matrix.Rotation(2 * math.pi * i / lugs, 3, "X"))
    for side in (-1, 1):
        x = side * (width * 0.5 + 0.01)
        p.cylinder((x, 0, 0), radius * 0.55, 0.06, "x", look.metal, segments=12)
        p.cylinder((x + side * 0.04, 0, 0), radius * 0.22, 0.08, "x", look.dark, segments=8)


def body(p, size, look, car, node_pos, rng):
    w, h, l = size
    p.box((0, 0.05, 0), (w, h - 0.1, l), look.paint, bevel=0.14)
    p.box((0, -h * 0.5 + 0.08, 0), (w + 0.06, 0.16, l + 0.04), look.trim, bevel=0.04)
    # Lights and grille on the nose, tail lights behind.
    for side in (-1, 1):
        p.box((side * w * 0.34, h * 0.15, l * 0.5 + 0.01), (0.3, 0.16, 0.05), look.light)
        p.box((side * w * 0.38, h * 0.15, -l * 0.5 - 0.01), (0.26, 0.12, 0.05), look.tail)
    p.box((0, -h * 0.05, l * 0.5 + 0.02), (w * 0.38, h * 0.35, 0.06), look.dark)
    # Flared arches over the big wheels, which stand outside the hull.
    for x, y, z in car["wheels"]:
        c = (x - node_pos[0], y - node_pos[1] + car["radius"] + 0.1, z - node_pos[2])
        p.box(c, (car["tyre"] + 0.12, 0.14, car["radius"] * 2.0), look.trim, bevel=0.05)
        inner = (c[0] - math.copysign(car["tyre"] * 0.5 + 0.02, x), c[1] - 0.22, c[2])
        p.box(inner, (0.12, 0.44, car["radius"] * 1.2), look.dark)
    rivets(p, (w * 0.5 + 0.01, 0.1, 0), l * 0.6, look.metal, rng)


def rivets(p, centre, length, colour, rng):
    count = rng.randint(3, 5)
    for side in (-1, 1):
        for i in range(count):
            z = centre[2] - length * 0.5 + length * i / max(count - 1, 1)
            p.box((side * centre[0], centre[1], z), (0.04, 0.06, 0.06), colour)


def cabin(p, size, look):
    w, h, l = size
    p.box((0, 0, 0), (w, h, l), look.paint, bevel=0.08, taper=0.86)
    p.box((0, h * 0.08, l * 0.44), (w * 0.78, h * 0.5, 0.06), look.glass)
    p.box((0, h * 0.08, -l * 0.44), (w * 0.7, h * 0.4, 0.06), look.glass)
    for side in (-1, 1):
        p.box((side * w * 0.44, h * 0.08, 0), (0.06, h * 0.45, l * 0.62), look.glass)


def bar(p, size, look):
    axis = max(range(3), key=lambda i: size[i])
    length = size[axis]
    thick = max(min(size), 0.08)
    p.cylinder((0, 0, 0), thick * 0.6, length, "xyz"[axis], look.paint, segments=10)
    for end in (-0.5, 0.5):
        c = [0.0, 0.0, 0.0]
        c[axis] = end * (length - thick)
        p.cylinder(tuple(c), thick * 0.85, thick, "xyz"[axis], look.metal, segments=10)


def bumper(p, size, look, forward, rng):
    w, h, l = size
    p.box((0, 0, 0), (w, h, l), look.paint, bevel=0.05)
    p.box((0, h * 0.55, 0), (w * 0.9, 0.06, l * 0.6), look.metal)
    spikes = rng.choice((3, 4, 5))
    for i in range(spikes):
        x = -w * 0.4 + w * 0.8 * i / (spikes - 1)
        p.cylinder((x, 0, forward * (l * 0.5 + 0.14)), 0.09, 0.28, "z", look.metal, segments=8,
                   radius2=0.0 if forward > 0 else 0.09)  # plain stubs behind


def panel(p, size, look, rng):
    w, h, l = size
    p.box((0, 0, 0), (w, h, l), look.paint, bevel=0.03)
    p.box((0, 0, 0), (w + 0.03, h * 0.25, l * 0.9), look.trim)
    rivets(p, (w * 0.5 + 0.01, h * 0.32, 0), l * 0.85, look.metal, rng)


def hood(p, size, look, rng):
    w, h, l = size
    p.box((0, 0, 0), (w, h, l), look.paint, bevel=0.03)
    if rng.random() < 0.6:
        p.box((0, h * 0.5 + 0.08, -l * 0.1), (w * 0.36, 0.16, l * 0.5), look.dark, bevel=0.03)
    else:
        for side in (-1, 1):
            p.box((side * w * 0.25, h * 0.5 + 0.03, 0), (0.12, 0.06, l * 0.8), look.trim)


def rack(p, size, look, rng):
    w, h, l = size
    for side in (-1, 1):
        p.box((side * w * 0.45, 0, 0), (0.08, h, l), look.metal)
        p.box((0, 0, side * l * 0.45), (w, h, 0.08), look.metal)
    lights = rng.choice((2, 3, 4))
    for i in range(lights):
        x = -w * 0.35 + w * 0.7 * i / (lights - 1)
        p.cylinder((x, h * 0.5 + 0.08, l * 0.45), 0.1, 0.08, "z", look.light, segments=10)


def tusks(p, size, look):
    w, h, l = size
    p.box((0, 0, -l * 0.2), (w, h * 0.7, l * 0.5), look.trim, bevel=0.04)
    for side in (-1, 1):
        p.cylinder((side * w * 0.4, 0, l * 0.1), h * 0.6, l * 1.2, "z", look.paint, segments=10,
                   radius2=0.02)


def plow(p, size, look):
    w, h, l = size
    p.box((0, 0, 0), (w, h, l), look.paint, bevel=0.04)
    teeth = 6
    for i in range(teeth):
        x = -w * 0.42 + w * 0.84 * i / (teeth - 1)
        p.cylinder((x, -h * 0.5 - 0.08, l * 0.1), 0.07, 0.18, "y", look.metal, segments=6,
                   radius2=0.0)


def pipe(p, size, look):
    r = size[0] * 0.5
    p.cylinder((0, 0, 0), r, size[1], "y", look.paint, segments=12)
    p.cylinder((0, size[1] * 0.5 - 0.05, 0), r * 1.25, 0.1, "y", look.metal, segments=12)


def sting(p, size, look):
    p.sphere((0, 0, 0), size[0] * 0.5, look.paint)
    p.cylinder((0, 0, size[2] * 0.6), size[0] * 0.2, size[2] * 0.6, "z", look.metal, segments=8,
               radius2=0.0)


def generic(p, kind, size, look):
    if kind == 1:
        p.cylinder((0, 0, 0), size[0] * 0.5, size[1], "y", look.paint, segments=14)
    elif kind == 4:
        p.sphere((0, 0, 0), size[0] * 0.5, look.paint)
    else:
        p.box((0, 0, 0), size, look.paint, bevel=0.03)


def dress(p, holder, look, car, node_pos, rng):
    name, size, kind = p.name, holder["size"], holder.get("kind", 0)
    if name == "Body":
        body(p, size, look, car, node_pos, rng)
    elif name == "Cabin":
        cabin(p, size, look)
    elif name.startswith("CageBar") or name.startswith("SpoilerStrut"):
        bar(p, size, look)
    elif name in ("FrontBumper", "RearBumper"):
        bumper(p, size, look, 1 if name == "FrontBumper" else -1, rng)
    elif name in ("LeftPanel", "RightPanel"):
        panel(p, size, look, rng)
    elif name == "Hood":
        hood(p, size, look, rng)
    elif name == "RoofRack":
        rack(p, size, look, rng)
    elif name == "Tusks":
        tusks(p, size, look)
    elif name == "RamPlow":
        plow(p, size, look)
    elif name.startswith("Stack") or name == "Exhaust":
        pipe(p, size, look)
    elif name == "Sting":
        sting(p, size, look)
    else:
        generic(p, kind, size, look)


# ---- reading the templates --------------------------------------------------------------------

def drawn_children(obj, origin=(0.0, 0.0, 0.0), out=None):
    """(name, world position, rotation, MeshHolder) of every child that draws, depth first. The
    coarser levels of detail (lod_templates.py) draw the whole model simplified: not pieces."""
    out = [] if out is None else out
    for child in obj.get("children", []):
        pos = child.get("position", [0, 0, 0])
        at = tuple(origin[i] + pos[i] for i in range(3))
        for comp in child.get("components", []):
            if comp["type"] == "MeshHolder" and "#lod" not in comp.get("model", ""):
                out.append((child["name"], at, child.get("rotation", [0, 0, 0]), comp))
        drawn_children(child, at, out)
    return out


def load(name):
    with open(os.path.join(TEMPLATES, name + ".json")) as f:
        return json.load(f)


def paints_of(template):
    return {name: tuple(holder["color"][:3]) for name, _, _, holder in drawn_children(template)
            if not name.startswith("Wheel")}


# ---- writing a model --------------------------------------------------------------------------

def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials):
        for item in list(block):
            block.remove(item)


def material(colour):
    key = "c%.3f_%.3f_%.3f" % colour
    mat = bpy.data.materials.get(key)
    if mat is None:
        mat = bpy.data.materials.new(key)
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
        bsdf.inputs["Roughness"].default_value = 0.7
    return mat


def mesh_of(piece):
    # Triangulated here, one fixed way, so that the exporter has no choice to make differently
    # from one run to the next.
    bmesh.ops.triangulate(piece.bm, faces=piece.bm.faces[:], quad_method="FIXED",
                          ngon_method="EAR_CLIP")
    mesh = bpy.data.meshes.new(piece.name)
    piece.bm.to_mesh(mesh)
    piece.bm.free()
    for colour in piece.materials:
        mesh.materials.append(material(colour))
    return mesh


def add_node(name, mesh, position, rotation):
    obj = bpy.data.objects.new(name, mesh)
    obj.location = blender_point(position)
    # Template rotations are degrees about the game's x, y and z; only the loader's tests read
    # them back, the game places nodes from the templates.
    obj.rotation_euler = (math.radians(rotation[0]), -math.radians(rotation[2]),
                          math.radians(rotation[1]))
    bpy.context.scene.collection.objects.link(obj)


def build(name, template_name, wreck):
    clear_scene()
    template = load(name)
    car = car_layout(template)
    children = [c for c in drawn_children(load(template_name) if wreck else template)
                if not c[0].startswith("Wheel")]
    paints = paints_of(template)
    rng = random.Random(name)
    lugs = rng.choice((12, 14, 16))
    for child_name, pos, rot, holder in children:
        piece = Piece(child_name)
        look = Look(paints.get(child_name, paints["Body"]), wreck)
        dress(piece, holder, look, car, pos, rng)
        if wreck:
            piece.crumple(rng, 0.035)
        add_node(child_name, mesh_of(piece), pos, rot)
    # The four wheels share one mesh, which the file then holds once.
    piece = Piece("Wheel")
    wheel(piece, car["radius"], car["tyre"], Look(paints["Body"], wreck), lugs)
    if wreck:
        piece.crumple(rng, 0.02)
    tyre = mesh_of(piece)
    for wheel_name, pos in zip(WHEELS, car["wheels"]):
        add_node(wheel_name, tyre, pos, (0, 0, 0))
    path = os.path.join(OUT, (template_name if wreck else name) + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True,
                              export_apply=False, export_texcoords=False, export_normals=True,
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_materials="EXPORT", use_selection=False)
    print("wrote", path, os.path.getsize(path), "bytes")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in BATTLE + CAREER:
        build(name, name, False)
    for name in BATTLE:
        build(name, name + "Wreck", True)


main()
