"""The vehicle templates: one shape per kind, themed by material, with its drive tuning worked
out from the kind's mass, power and top speed; the camera presets and the carried dummies."""

from common import THEMES, Ids, box, disc, shape, write


# --- vehicles ----------------------------------------------------------------------------------

# Every wheel is driven (the army's vehicles are all-wheel drive), so the whole weight gives grip.
def four_wheels(track, base):
    """Front pair steered."""
    return [(-track / 2, base / 2, "FR"), (track / 2, base / 2, "FR"),
            (-track / 2, -base / 2, "R"), (track / 2, -base / 2, "R")]


def six_wheels(track, base):
    """Steered front pair and two rear pairs."""
    return four_wheels(track, base) + [(-track / 2, -base / 2 + 1.4, "R"),
                                       (track / 2, -base / 2 + 1.4, "R")]


def tank_wheels(track, base):
    """Three wheels a side, all driven; the front pair steers the hull."""
    return [(x, z, "FR" if z > 0 else "R") for z in (base / 2, 0, -base / 2)
            for x in (-track / 2, track / 2)]


# size: width, height, length (m); speeds km/h; brake torques N·m; power kW, what the kind's engine
# gives (a plane's is what it taxis on).
KINDS = {
    "Jeep": dict(mass=1600, power=95, size=[1.9, 1.3, 4.4], wheels=four_wheels(1.6, 2.8),
                 radius=0.4, maxSpeed=70, breakTorque=3500, steer=30,
                 camera=dict(TPSDistance=8, TPSHeight=2)),
    "VIP_Jeep": dict(mass=2300, power=120, size=[2.0, 1.5, 5.0], wheels=four_wheels(1.7, 3.1),
                     radius=0.42, maxSpeed=70, breakTorque=4500, steer=28,
                     camera=dict(TPSDistance=9, TPSHeight=2.2)),
    "Ambulance": dict(mass=3200, power=130, size=[2.2, 2.4, 5.8], wheels=four_wheels(1.8, 3.5),
                      radius=0.45, maxSpeed=65, breakTorque=6000, steer=28,
                      camera=dict(TPSDistance=10, TPSHeight=2.8)),
    "PrisonerTruck": dict(mass=5500, power=150, size=[2.4, 2.8, 7.0], wheels=four_wheels(2.0, 4.2),
                          radius=0.5, maxSpeed=60, breakTorque=10000,
                          steer=26, camera=dict(TPSDistance=11, TPSHeight=3.2)),
    "MissileTruck": dict(mass=8000, power=210, size=[2.6, 3.0, 9.0], wheels=six_wheels(2.1, 5.6),
                         radius=0.55, maxSpeed=55, breakTorque=14000,
                         steer=26, camera=dict(TPSDistance=13, TPSHeight=3.6)),
    "TrailerTruck": dict(mass=9000, power=230, size=[2.6, 3.0, 10.0], wheels=six_wheels(2.1, 6.4),
                         radius=0.55, maxSpeed=55, breakTorque=16000,
                         steer=26, camera=dict(TPSDistance=14, TPSHeight=4),
                         cargo=True),
    "CargoPlane": dict(mass=14000, power=320, size=[4.0, 4.0, 16.0], wheels=four_wheels(5.0, 8.0),
                       radius=0.6, maxSpeed=55, breakTorque=24000, steer=22,
                       camera=dict(TPSDistance=20, TPSHeight=6), cargo=True, fans=True),
    "Tank": dict(mass=24000, power=400, size=[3.4, 2.4, 7.0], wheels=tank_wheels(2.8, 4.4),
                 radius=0.5, maxSpeed=40, breakTorque=40000, steer=24,
                 camera=dict(TPSDistance=12, TPSHeight=3.5), tank=True),
}


# The drive tuning comes from each kind's mass, power and top speed, worked out on a straight-line
# copy of the drive model, stepped as the physics steps: the motor's torque through the wheels,
# the wheel colliders' rolling resistance, the body's linear drag and, on the reverse pedal, the
# counter-input damping of the velocity above 5 km/h.
G = 9.81
STEP = 0.02             # s, the physics step
ROLLING = 0.015         # of a tyre's load, resisting its roll
EFFICIENCY = 0.3        # of the engine's power that moves the vehicle off the line, through the gears
COAST = 85              # m a kind rolls on from its top speed once let go
TOP_SPEED_MARGIN = 1.08  # the motor could hold this much more than the top speed against the drag
SHORTEST_STOP = 16      # m the lightest kind (the jeep) runs on from top speed on the reverse pedal
STOP_GROWTH = 0.2       # heavier kinds run on longer: by (mass / jeep's mass) to this power
V40 = 40 / 3.6


def zero_to_40(spec):
    """Seconds: the work to 40 km/h at the share of the power that reaches the ground."""
    return spec["mass"] * V40 ** 2 / (2 * EFFICIENCY * spec["power"] * 1000)


def moving_mass(spec):
    """The drive model gives each wheel a fifteenth of the vehicle's mass, as a disc: its spin
    adds half of that to the mass the motor and the tyres move."""
    return spec["mass"] * (1 + len(spec["wheels"]) / 30)


def straight_line(spec, drag, torque, damping, speed, done):
    """Steps the speed (m/s) along a straight line until done(speed); returns seconds and metres.
    A negative torque is the reverse pedal, which damps the velocity while above 5 km/h."""
    seconds = metres = 0
    while not done(speed) and seconds < 120:
        rolling = ROLLING * spec["mass"] * G if speed > 0 else 0
        speed += STEP * (torque / spec["radius"] - rolling) / moving_mass(spec)
        speed *= 1 - drag * STEP
        if torque < 0 and speed > 5 / 3.6:
            speed *= 1 - damping * STEP
        seconds += STEP
        metres += speed * STEP
    return seconds, metres


def solve(measure, target, low, high):
    """The value in low..high at which the rising measure(value) reaches target."""
    for _ in range(40):
        middle = (low + high) / 2
        low, high = (middle, high) if measure(middle) < target else (low, middle)
    return (low + high) / 2


def top_speed(spec):
    return spec["maxSpeed"] / 3.6


def drag(spec):
    """Linear drag per second under which the kind, let go at top speed, rolls COAST metres."""
    coast = lambda d: -straight_line(spec, d, 0, 0, top_speed(spec), lambda v: v <= 0)[1]
    return round(solve(coast, -COAST, 0.001, 5), 3)


def motor_torque(spec):
    """Total N·m: the kind's 0-40 km/h time, and at least the pull that holds TOP_SPEED_MARGIN
    over its top speed against the drag."""
    d = drag(spec)
    slowness = lambda t: -straight_line(spec, d, t, 0, 0, lambda v: v >= V40)[0]
    torque = solve(slowness, -zero_to_40(spec), 0, spec["mass"] * G * spec["radius"])
    holding = (d * TOP_SPEED_MARGIN * top_speed(spec) * spec["mass"] +
               ROLLING * spec["mass"] * G) * spec["radius"]
    return round(max(torque, holding))


def stopping_distance(spec):
    return SHORTEST_STOP * (spec["mass"] / KINDS["Jeep"]["mass"]) ** STOP_GROWTH


def break_force(spec):
    """The counter-input damping per second that stops the kind from top speed on the reverse
    pedal in its stopping distance; none when the reversed motor alone already stops it sooner."""
    d, torque = drag(spec), -motor_torque(spec)
    shortness = lambda b: -straight_line(spec, d, torque, b, top_speed(spec), lambda v: v <= 0)[1]
    return round(max(0, solve(shortness, -stopping_distance(spec), 0, 20)), 3)


def wheel_objects(kind, ids):
    spec = KINDS[kind]
    radius = spec["radius"]
    per_wheel = spec["mass"] * 9.81 / len(spec["wheels"])
    spring = round(per_wheel / 0.08)  # about 8 cm of travel under the vehicle's weight
    wheels, models, refs = [], [], []
    for index, (x, z, role) in enumerate(spec["wheels"]):
        wheel, model = ids(), ids()
        wheels.append({"id": wheel, "name": f"Wheel{index}", "position": [x, 0, z], "components": [
            {"type": "WheelCollider", "fields": {
                "radius": radius, "mass": max(20, round(spec["mass"] / 80)),
                "suspensionDistance": 0.25,
                "suspensionSpring": {"spring": spring, "damper": round(spring * 0.12),
                                     "targetPosition": 0.5}}},
            {"type": "CarWheels", "fields": {"wheelCollider": {"ref": wheel},
                                             "canPower": "R" in role, "canSteer": "F" in role,
                                             "canBrake": True}}]})
        models.append({"id": model, "name": f"WheelModel{index}", "position": [x, 0, z],
                       "components": [disc(radius, round(0.2 + radius * 0.4, 2)),
                                      {"type": "MeshRenderer",
                                       "fields": {"sharedMaterials": ["Tyre"]}}]})
        refs.append((wheel, model))
    return wheels, models, refs


def body_parts(kind, theme):
    """What tells the kinds apart beside their size: a windscreen, or a plane's wings."""
    width, height, length = KINDS[kind]["size"]
    if KINDS[kind].get("tank"):
        return []
    parts = [shape("Windscreen", box([width * 0.75, 0.5, 0.3]), ["Glass"],
                   [0, height - 0.45, length * 0.42])]
    if KINDS[kind].get("fans"):
        parts.append(shape("Wings", box([12, 0.3, 3]), [f"VehicleBody_{theme}"],
                           [0, height * 0.6, 2]))
    return parts


def vehicle(kind, theme):
    spec = KINDS[kind]
    ids = Ids()
    width, height, length = spec["size"]
    wheels, models, refs = wheel_objects(kind, ids)
    com, body = ids(), 1
    refers = {}
    extra_components, extra_children = [], []
    if kind == "PrisonerTruck":
        prisoners = ids()
        refers["Prisoners"] = {"ref": prisoners}
        extra_children.append({"id": prisoners, "name": "Prisoners", "active": False,
                               "position": [0, 0.6, -1.5]})
    if spec.get("tank"):
        scope, gun_camera = ids(), ids()
        refers["TankScope"] = {"ref": scope}
        extra_children += [
            {"id": scope, "name": "TankScope", "active": False},
            {"name": "Turret", "position": [0, height * 0.75, 0.3], "components": [
                box([width * 0.6, 0.8, length * 0.4], [0, height * 0.25, 0]),
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [f"VehicleBody_{theme}"]}}],
             "children": [
                 {"id": gun_camera, "name": "GunCamera", "position": [0, 0.8, -0.5]},
                 shape("Barrel", box([0.3, 0.3, length * 0.5], [0, 0, length * 0.4]),
                       [f"VehicleBody_{theme}"], [0, height * 0.25, 0])]}]
        extra_components += [
            {"type": "TankChain", "fields": {"chainRenderer": {"ref": body, "component": "MeshRenderer"},
                                             "matIndex": 1}},
            {"type": "TankShoot", "fields": {"Camera": {"ref": gun_camera},
                                             "CamAnim": [[0, 0], [0.5, 1], [1, 0]],
                                             "duration": 1}}]
    if spec.get("cargo"):
        jeep_pt, tank_pt = ids(), ids()
        bed = height * 0.5 if kind == "TrailerTruck" else 0
        extra_children += [{"id": jeep_pt, "name": "JeepSpawnPt", "position": [0, bed, -length * 0.3]},
                           {"id": tank_pt, "name": "TankSpawnPt", "position": [0, bed, length * 0.05]}]
        extra_components.append({"type": "SpawnDummyVehicles", "fields": {
            "DummyJeep": {"template": "Vehicles/Dummies/DummyJeep"}, "JeepSpawnPt": {"ref": jeep_pt},
            "DummyTank": {"template": "Vehicles/Dummies/DummyTank"}, "TankSpawnPt": {"ref": tank_pt}}})
    if spec.get("fans"):
        fans = []
        for side in (-1, 1):
            fan = ids()
            fans.append({"ref": fan})
            extra_children.append({"id": fan, "name": f"Propeller{'L' if side < 0 else 'R'}",
                                   "position": [side * 5, height * 0.6, 2]})
        extra_components.append({"type": "DummyCargoFans", "fields": {
            "RotateFans": True, "IdleRotSpeed": 400, "fans": fans}})
    materials = [f"VehicleBody_{theme}"] + (["TankTrack"] if spec.get("tank") else ["Glass"])
    extra_children += body_parts(kind, theme)
    root_height = spec["radius"] + 0.1
    components = [
        {"type": "Rigidbody", "fields": {"mass": spec["mass"], "drag": drag(spec),
                                         "angularDrag": 0.5}},
        {"type": "BoxCollider", "fields": {"size": spec["size"],
                                           "center": [0, height / 2 - 0.2, 0]}},
        # The body sits on the wheel centres, a little narrower than the track.
        box([width * 0.85, height - 0.2, length], [0, (height - 0.2) / 2, 0]),
        {"type": "MeshRenderer", "fields": {"sharedMaterials": materials}},
        {"type": "DeltaPosition", "fields": {"Speed": 1}},
        {"type": "VehicleRefers", "fields": refers},
        {"type": "CarController", "fields": {
            "CamSettings": {"template": f"Vehicles/Presets/{kind}Camera"},
            "COM": {"ref": com}, "maxSpeed": spec["maxSpeed"],
            "motorTorque": motor_torque(spec), "breakTorque": spec["breakTorque"],
            "breakForce": break_force(spec),
            "maxSteerAngle": spec["steer"], "downForce": round(spec["mass"] / 60),
            "driftTorque": 0.15, "engineRunning": True,
            "WheelModels": [{"ref": model} for _, model in refs],
            "CarWheels": [{"ref": wheel, "component": "CarWheels"} for wheel, _ in refs],
            "engineStartClip": "EngineStart", "engineClipHigh": "EngineHigh",
            "engineClipIdle": "EngineIdle", "brakeClip": "Brake", "reversingClip": "Reverse"}},
    ] + extra_components
    return {"object": {
        "id": body, "name": f"{kind}_{theme}", "tag": "Vehicle", "components": components,
        "children": [{"id": com, "name": "COM", "position": [0, -0.1, 0.1]}] + wheels + models +
        extra_children}, "restHeight": root_height}


def dummy(name, size, tank):
    components = [box(size), {"type": "MeshRenderer", "fields": {"sharedMaterials": [
        "VehicleBody_Green", "TankTrack" if tank else "Tyre"]}},
                  # Tracks scroll by the sampled travel itself, tyres by a large multiple of it.
                  {"type": "DeltaPosition", "fields": {"Speed": 2 if tank else 4000}}]
    if tank:
        components.append({"type": "DummyTankChain", "fields": {
            "RotateChains": True, "chainRenderer": {"ref": 1, "component": "MeshRenderer"},
            "matIndex": 1}})
    else:
        components.append({"type": "DummyVehicleTyre", "fields": {
            "RotateTyres": True, "tyres": [{"ref": 2}, {"ref": 3}]}})
    return {"object": {"id": 1, "name": name, "position": [0, size[1] / 2, 0],
                       "components": components,
                       "children": [] if tank else [
                           {"id": 2, "name": "TyreFront", "position": [0, -0.4, 1.4]},
                           {"id": 3, "name": "TyreRear", "position": [0, -0.4, -1.4]}]}}


def vehicle_templates():
    for kind, spec in KINDS.items():
        write(f"templates/Vehicles/Presets/{kind}Camera.json", {"object": {
            "name": f"{kind}Camera", "components": [
                {"type": "VehicleCameraPreset", "fields": spec["camera"]}]}})
        for theme in THEMES:
            data = vehicle(kind, theme)
            data.pop("restHeight")
            write(f"templates/Vehicles/{kind}/{theme}.json", data)
    write("templates/Vehicles/Dummies/DummyJeep.json", dummy("DummyJeep", [1.8, 1.2, 4], False))
    write("templates/Vehicles/Dummies/DummyTank.json", dummy("DummyTank", [3, 2, 6], True))


def rest_height(kind):
    return KINDS[kind]["radius"] + 0.1
