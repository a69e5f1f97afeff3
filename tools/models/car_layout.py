# Where a car's model wheels stand, shared by the model maker and the template dresser so that
# the two never disagree. Metres, in the car's frame (x right, y up, z forward).

# DrivableCar's default: the chassis box sits this far above the body's origin.
CENTRE_OF_MASS_DROP = 0.45
WHEELS = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]

BATTLE = ["Ravager", "IronHog", "Brute", "Scorpion", "Mammoth"]
CAREER = ["Rookie", "Jackal", "Warthog", "Viper", "Rhino", "Hammerhead", "Banshee", "Goliath",
          "Tempest", "Titan"]


def car_layout(template):
    """Radius, tyre width and the four wheel centres with the springs fully out."""
    drive = next(c for c in template["components"] if c["type"] == "DrivableCar")
    half = [s * 0.5 for s in drive["chassisSize"]]
    radius = drive["wheelRadius"]
    tyre = round(0.4 + radius * 0.35, 3)
    # The wheels stand outside the hull, at the height and wheelbase the physics gives them:
    # hanging free, a wheel's centre is level with the floor of the chassis box.
    x = round(half[0] + tyre * 0.5 + 0.05, 3)
    y = round(CENTRE_OF_MASS_DROP - half[1], 3)
    z = round(half[2] - radius, 3)
    wheels = [[-x, y, z], [x, y, z], [-x, y, -z], [x, y, -z]]
    return {"radius": radius, "tyre": tyre, "wheels": wheels}
