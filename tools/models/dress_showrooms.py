# Points the display copies in the showroom (MainMenu.showroom.json) and the career garage
# (vehicleSelection.json) at the vehicles' models, as dress_templates.py does for the
# templates. A display copy stands on its turntable with its wheels on the floor, so the whole
# copy is lifted by how far below the body the model's wheels reach. Running it again changes
# nothing.
#
#   python3 tools/models/dress_showrooms.py [ASSETS_FOLDER]   (the repo's assets by default)

import json
import os
import sys

from car_layout import BATTLE, CAREER, WHEELS, car_layout

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = ["scenes/MainMenu.showroom.json", "scenes/vehicleSelection.json"]
# How far the springs give under a car's weight at rest (DrivableCar's defaults), metres.
SETTLE = 0.08


def copies(node, names, out):
    if isinstance(node, dict):
        kids = node.get("children", [])
        if node.get("name") in names and any(k.get("name") == "Body" for k in kids):
            out.append(node)
        for value in node.values():
            copies(value, names, out)
    elif isinstance(node, list):
        for value in node:
            copies(value, names, out)
    return out


def dress_copy(copy, layout, model):
    lift = layout["radius"] - layout["wheels"][0][1] - SETTLE
    for child in copy["children"]:
        name = child["name"]
        holders = [c for c in child.get("components", []) if c["type"] == "MeshHolder"]
        if name in WHEELS:
            at = layout["wheels"][WHEELS.index(name)]
            child["position"] = [at[0], round(at[1] + lift, 3), at[2]]
        elif holders and "model" not in holders[0]:
            child["position"][1] = round(child["position"][1] + lift, 3)
        for holder in holders:
            holder["model"] = model + "/" + name
            holder.pop("pattern", None)
        if name == "Parts":
            for part in child.get("children", []):
                for holder in part.get("components", []):
                    if holder["type"] == "MeshHolder" and "model" not in holder:
                        holder["model"] = model + "/" + part["name"]
                        holder.pop("pattern", None)
                        part["position"][1] = round(part["position"][1] + lift, 3)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    for scene in SCENES:
        path = os.path.join(assets, scene)
        with open(path) as f:
            document = json.load(f)
        for copy in copies(document, set(BATTLE + CAREER), []):
            with open(os.path.join(assets, "templates", copy["name"] + ".json")) as f:
                dress_copy(copy, car_layout(json.load(f)), copy["name"])
        with open(path, "w") as f:
            json.dump(document, f, indent=1)
            f.write("\n")


main()
