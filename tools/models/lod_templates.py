# Gives every vehicle template three levels of detail made from its model (LodGroup):
#   Near    the model's own nodes, as dress_templates.py points them (the body pieces, the gun's
#           barrel, a wreck's wheels), plus the turning wheels and the loose "Parts", which have
#           to stay right under the car (WheelNode poses a wheel from its parent's DrivableCar;
#           CarController finds "Parts" by name and knocks its children off), so the group
#           draws them only with the near level (withFinest);
#   Middle  the whole car as one "<model>#lod1" mesh;
#   Far     the whole car as one "<model>#lod2" mesh, culled only when it is a few pixels tall.
# Only what is drawn moves: colliders, bodies, effects, sounds and every physics value stay as
# they are. Run it after dress_templates.py; running it again changes nothing.
#
#   python3 tools/models/lod_templates.py

import copy
import json
import os
import struct

from car_layout import BATTLE, CAREER, WHEELS

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates")
MODELS = os.path.join(ROOT, "assets", "models")
LEVELS = ["Near", "Middle", "Far"]
# Fractions of the screen's height: below the first the car is one mesh, below the second the
# coarser one, below the last (about three pixels of a 720-line screen) nothing.
SCREEN_HEIGHTS = [0.12, 0.035, 0.004]
# The box stand-in the battle cars drew far away before their models had levels.
OLD_FAR = "Hull"


def glb_json(path):
    with open(path, "rb") as f:
        data = f.read()
    length, kind = struct.unpack_from("<I4s", data, 12)
    assert kind == b"JSON", path
    return json.loads(data[20:20 + length])


def rotate(q, v):
    x, y, z, w = q
    # v + 2w(q x v) + 2 q x (q x v)
    cx = [y * v[2] - z * v[1], z * v[0] - x * v[2], x * v[1] - y * v[0]]
    cc = [y * cx[2] - z * cx[1], z * cx[0] - x * cx[2], x * cx[1] - y * cx[0]]
    return [v[i] + 2.0 * (w * cx[i] + cc[i]) for i in range(3)]


def model_bounds(model):
    """Smallest and largest corner of the model as its file places its nodes, metres."""
    doc = glb_json(os.path.join(MODELS, model + ".glb"))
    low, high = [float("inf")] * 3, [float("-inf")] * 3
    for node in doc["nodes"]:
        if "mesh" not in node:
            continue
        assert "children" not in node and "matrix" not in node, model + ": nested nodes"
        t = node.get("translation", [0.0, 0.0, 0.0])
        r = node.get("rotation", [0.0, 0.0, 0.0, 1.0])
        s = node.get("scale", [1.0, 1.0, 1.0])
        for primitive in doc["meshes"][node["mesh"]]["primitives"]:
            accessor = doc["accessors"][primitive["attributes"]["POSITION"]]
            lo, hi = accessor["min"], accessor["max"]
            for corner in range(8):
                v = [(hi if corner >> i & 1 else lo)[i] * s[i] for i in range(3)]
                p = [a + b for a, b in zip(rotate(r, v), t)]
                low = [min(a, b) for a, b in zip(low, p)]
                high = [max(a, b) for a, b in zip(high, p)]
    return low, high


def is_turning_wheel(child):
    return child["name"] in WHEELS and any(c["type"] == "WheelNode"
                                           for c in child.get("components", []))


def holder_of(obj):
    return next((c for c in obj.get("components", []) if c["type"] == "MeshHolder"), None)


def take_pieces(template):
    """Removes the drawn pieces that belong in Near, in their order, placed in the car's frame."""
    pieces, kept = [], []
    for child in template["children"]:
        name = child["name"]
        if name in (OLD_FAR, "Middle", "Far"):
            continue
        if name == "Near":
            pieces += child["children"]
        elif name == "Weapon":
            pieces += take_barrel(child)
            kept.append(child)
        elif holder_of(child) and name != "Parts" and not is_turning_wheel(child):
            pieces.append(child)
        else:
            kept.append(child)
    template["children"] = kept
    return pieces


def take_barrel(weapon):
    # The gun never turns on the car, so its barrel's mesh may stand with the body pieces. The
    # barrel's object stays, without it: Explosions finds the muzzle and the flash by their
    # places among the gun's children.
    assert "rotation" not in weapon and "scale" not in weapon, "a turning gun"
    at = weapon.get("position", [0.0, 0.0, 0.0])
    taken = []
    for barrel in weapon.get("children", []):
        holder = holder_of(barrel)
        if not holder:
            continue
        piece = copy.deepcopy(barrel)
        piece["position"] = [round(a + b, 6) for a, b in zip(at, barrel.get("position", [0] * 3))]
        taken.append(piece)
        barrel["components"] = [c for c in barrel["components"] if c is not holder]
        if not barrel["components"]:
            del barrel["components"]
    return taken


def whole_car(name, model, level, burnt, low, high):
    # Size and offset shape no drawing of a model; they stay the box that what looks at the
    # car's meshes (the follow camera) measures, here the whole model's.
    holder = {"type": "MeshHolder", "model": model + "#lod" + str(level),
              "size": [round(b - a, 3) for a, b in zip(low, high)],
              "offset": [round((a + b) * 0.5, 3) for a, b in zip(low, high)]}
    if burnt:
        holder["burnt"] = burnt
    return {"name": name, "components": [holder]}


def group(template, model, low, high):
    finest = [c["name"] for c in template["children"] if c["name"] == "Parts" or
              is_turning_wheel(c)]
    size = sum((b - a) ** 2 for a, b in zip(low, high)) ** 0.5
    return {"type": "LodGroup", "levels": LEVELS, "withFinest": finest,
            "screenHeights": SCREEN_HEIGHTS, "size": round(size, 3),
            "center": [round((a + b) * 0.5, 3) for a, b in zip(low, high)]}


def restructure(file_name, model):
    path = os.path.join(TEMPLATES, file_name + ".json")
    with open(path) as f:
        template = json.load(f)
    first = next(i for i, c in enumerate(template["children"]) if holder_of(c) or c["name"] == "Near")
    pieces = take_pieces(template)
    burnt = next((holder_of(p).get("burnt") for p in pieces if "burnt" in holder_of(p)), None)
    low, high = model_bounds(model)
    levels = [{"name": "Near", "children": pieces},
              whole_car("Middle", model, 1, burnt, low, high),
              whole_car("Far", model, 2, burnt, low, high)]
    template["children"][first:first] = levels
    template["components"] = [c for c in template.get("components", []) if c["type"] != "LodGroup"]
    template["components"].append(group(template, model, low, high))
    with open(path, "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")


def main():
    for name in BATTLE + CAREER:
        restructure(name, name)
        if name in BATTLE:
            restructure(name + "Player", name)
            restructure(name + "Wreck", name + "Wreck")


main()
