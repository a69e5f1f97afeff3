# Points every vehicle template's drawn parts at its model (tools/models/make_cars.py) and gives
# it the model's four wheels. Only the look changes: colliders, bodies and every physics value
# stay as they are, and so do the boxes of the parts that come loose (their collider when they
# do). Running it again changes nothing.
#
#   python3 tools/models/dress_templates.py

import json
import os

from car_layout import BATTLE, CAREER, WHEELS, car_layout

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "templates")


def dress_holders(obj, model):
    for child in obj.get("children", []):
        if child["name"].startswith("Wheel"):
            continue
        for comp in child.get("components", []):
            if comp["type"] != "MeshHolder":
                continue
            comp["model"] = model + "/" + child["name"]
            # The colour stays: it is the piece's paint, which the model maker reads.
            comp.pop("pattern", None)
        dress_holders(child, model)


def wheel_children(model, layout, turning, burnt):
    children = []
    for index, (name, at) in enumerate(zip(WHEELS, layout["wheels"])):
        holder = {"type": "MeshHolder", "model": model + "/" + name}
        if burnt:
            holder["burnt"] = burnt
        components = [holder]
        if turning:
            components.append({"type": "WheelNode", "wheel": index})
        children.append({"name": name, "position": at, "components": components})
    return children


def dress(file_name, model, layout, turning):
    path = os.path.join(TEMPLATES, file_name + ".json")
    with open(path) as f:
        template = json.load(f)
    dress_holders(template, model)
    burnt = next((c.get("burnt") for ch in template["children"] for c in ch.get("components", [])
                  if c["type"] == "MeshHolder" and "burnt" in c), None)
    kept = [c for c in template["children"] if not c["name"].startswith("Wheel")]
    # Wheels right after the body pieces, before the parts, bars and effects.
    at = next((i for i, c in enumerate(kept) if c["name"] == "Parts"), len(kept))
    template["children"] = kept[:at] + wheel_children(model, layout, turning, burnt) + kept[at:]
    with open(path, "w") as f:
        json.dump(template, f, indent=1)


def load(name):
    with open(os.path.join(TEMPLATES, name + ".json")) as f:
        return json.load(f)


def main():
    for name in BATTLE + CAREER:
        layout = car_layout(load(name))
        dress(name, name, layout, True)
        if name in BATTLE:
            dress(name + "Player", name, layout, True)
            dress(name + "Wreck", name + "Wreck", layout, False)


main()
