"""The Level builder: a level template's yard, roads and scenery, and its jobs with their
triggers, zones, pickups and cut scenes."""

from common import THEMES, VEHICLE_TYPES, Ids, box, disc, shape
from vehicles import KINDS, rest_height


# --- levels ------------------------------------------------------------------------------------

def bay(width, length):
    """A parking bay's marker: a thin slab on the ground, under the vehicle that parks."""
    return box([width, 0.04, length], [0, 0.02, 0])


class Level:
    """Builds one level template: its yard, roads and scenery, and its jobs with their
    triggers."""

    def __init__(self, name, winter, objective=None, crates=((-8, 48), (8, 48)), reward=500,
                 show_objective=True):
        self.ids = Ids()
        self.name = name
        self.winter = winter
        self.objective = objective
        self.show_objective = show_objective and objective is not None
        self.reward = reward
        self.jobs = []
        self.children = []
        self.tank_spot = None
        self.common = self.ids()
        # Props about the pickup point that the pickup clears away.
        self.children.append({"id": self.common, "name": "CommonObjects", "children": [
            {"name": f"Crate{i}", "position": [x, 0.5, z], "components": [
                box([1, 1, 1]), {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Prop"]}}]}
            for i, (x, z) in enumerate(crates)]})

    def block(self, name, x0, z0, x1, z1, height=3):
        """An obstacle over the ground rectangle (x0, z0)-(x1, z1): a wall, building, container
        or fence."""
        self.obstacle(name, [(x0 + x1) / 2, height / 2, (z0 + z1) / 2],
                      [abs(x1 - x0), height, abs(z1 - z0)])

    def road(self, points, width):
        """Road surface along a line of axis-aligned legs; drawn only, the ground carries."""
        for i, (a, b) in enumerate(zip(points, points[1:])):
            length = abs(b[0] - a[0]) + abs(b[1] - a[1]) + width
            size = [length, 0.02, width] if a[1] == b[1] else [width, 0.02, length]
            self.children.append(shape(f"Road{len(self.children)}_{i}", box(size), ["EnvRoad"],
                                       [(a[0] + b[0]) / 2, 0.015, (a[1] + b[1]) / 2]))

    def obstacle(self, name, position, size):
        """Static scenery the navigation mesh goes round."""
        self.children.append({"name": name, "position": position, "components": [
            {"type": "BoxCollider", "fields": {"size": size}}, box(size),
            {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Prop"]}}]})

    def zone(self, job, name, position, size=(7, 3, 12), interstitial=False, active=True,
             yaw=0):
        height = rest_height(job["kind"]) + 0.05
        """A parking zone with its marker and glide target; returns its id."""
        zone, marker, target = self.ids(), self.ids(), self.ids()
        job["children"].append({
            "id": zone, "name": name, "active": active, "position": position,
            "rotation": [0, yaw, 0], "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size),
                                                   "center": [0, size[1] / 2, 0]}},
                {"type": "VehicleParkTrigger", "fields": {
                    "Parent": {"ref": marker}, "showInterstitial": interstitial,
                    "target": {"ref": target}}}],
            "children": [
                {"id": marker, "name": "Marker", "components": [
                    bay(size[0], size[2]),
                    {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Marker"]}}]},
                {"id": target, "name": "Target", "position": [0, height, 0]}]})
        return zone, target

    def job(self, kind, theme, spawn, yaw=0, dummies=False, start_timeline=False,
            end_timeline=False):
        job_id, spawn_id = self.ids(), self.ids()
        job = {"id": job_id, "kind": kind, "name": f"Job{len(self.jobs) + 1}_{kind}", "active": False,
               "components": [], "children": [
                   {"id": spawn_id, "name": "SpawnPoint",
                    "position": [spawn[0], rest_height(kind) + 0.05, spawn[1]],
                    "rotation": [0, yaw, 0]}]}
        fields = {"VehicleType": VEHICLE_TYPES.index(kind), "VehicleTheme": THEMES[theme],
                  "SpawnPoint": {"ref": spawn_id}, "SpawnDummies": dummies, "Tasks": []}
        for key, wanted in (("StartTimeLine", start_timeline), ("EndingTimeLine", end_timeline)):
            if wanted:
                fields[key] = {"ref": self.timeline(job, key, spawn), "component": "TimelinePlayer"}
        job["components"].append({"type": "VehicleJobs", "fields": fields})
        self.jobs.append(job)
        self.children.append(job)
        return job

    def timeline(self, job, name, around):
        player, camera = self.ids(), self.ids()
        job["children"].append({
            "id": player, "name": name, "position": [around[0], 0, around[1]], "components": [
                {"type": "TimelinePlayer", "fields": {
                    "playableAsset": "Levels/JobCamera", "playOnAwake": False,
                    "bindings": [{"track": "Camera", "target": {"ref": camera}}]}}],
            "children": [{"id": camera, "name": "CutSceneCamera", "active": False,
                          "components": [{"type": "Camera"}]}]})
        return player

    def task(self, job, parking_pt, kind=0):
        job["components"][0]["fields"]["Tasks"].append(
            {"type": kind, "ParkingPt": {"ref": parking_pt}})

    def checkpoint(self, job, position):
        job["children"].append({"name": "Checkpoint", "position": position, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 4, 1],
                                               "center": [0, 2, 0]}},
            {"type": "Checkpoint"}]})

    def coins(self, job, position):
        effect, visual, pack = self.ids(), self.ids(), self.ids()
        job["children"].append({"id": pack, "name": "CoinPack", "position": position,
                                "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 2.5, "height": 4,
                                                   "center": [0, 2, 0]}},
            {"type": "CollectCoins", "fields": {
                "capsuleCollider": {"ref": pack, "component": "CapsuleCollider"},
                "toActivate": {"ref": effect}, "toDeactivate": {"ref": visual}}}],
            "children": [
                {"id": effect, "name": "PickEffect", "active": False,
                 "components": [{"type": "ParticleSystem", "fields": {"loop": False}}]},
                {"id": visual, "name": "Coins", "position": [0, 1.5, 0], "components": [
                    disc(0.7, 0.15), {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Coin"]}},
                    {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                    {"type": "RotateObject", "fields": {"Speed": 90}}]}]})

    def barrier(self, job, position):
        arm = self.ids()
        job["children"].append({"name": "Checkpost", "position": position, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 4, 6],
                                               "center": [0, 2, 0]}},
            {"type": "Checkpost", "fields": {"BarierStick": {"ref": arm}}}],
            "children": [{"name": "Post", "position": [4.5, 0, 0], "components": [
                box([0.4, 1.4, 0.4], [0, 0.7, 0]),
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Prop"]}}], "children": [
                {"id": arm, "name": "BarierStick", "position": [0, 1.2, 0], "components": [
                    box([8.5, 0.25, 0.25], [-4.25, 0, 0]),
                    {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Barrier"]}}]}]}]})

    def cut_scene(self, job, position, car_at=None):
        trigger, scene, camera, prop = self.ids(), self.ids(), self.ids(), self.ids()
        fields = {"cutScene": {"ref": scene}, "cutSceneProps": [{"ref": prop}]}
        children = [
            {"id": scene, "name": "CutScene", "active": False, "components": [
                {"type": "TimelinePlayer", "fields": {
                    "playableAsset": "Levels/CutScene", "playOnAwake": True,
                    "bindings": [{"track": "Camera", "target": {"ref": camera}},
                                 {"track": "Signals", "target": {"ref": scene}}]}},
                {"type": "SignalReceiver", "fields": {"reactions": [
                    {"signal": "End", "reaction": [
                        {"target": {"ref": trigger, "component": "CutSceneTrigger"},
                         "method": "ResumeAfterCutScene"}]}]}}],
             "children": [{"id": camera, "name": "CutSceneCamera", "active": False,
                           "position": [8, 5, 0], "components": [{"type": "Camera"}]}]},
            {"id": prop, "name": "CutSceneProp", "position": [6, 0, 4], "components": [
                box([2, 2, 2], [0, 1, 0]), {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Prop"]}}]}]
        if car_at:
            new_pos = self.ids()
            fields["carNewPos"] = {"ref": new_pos}
            children.append({"id": new_pos, "name": "CarNewPos", "position": car_at})
        job["children"].append({"id": trigger, "name": "CutSceneTrigger", "position": position,
                                "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 4, 2],
                                               "center": [0, 2, 0]}},
            {"type": "CutSceneTrigger", "fields": fields}], "children": children})

    def pickup(self, job, kind, position, drop_off, interstitial=False, glide=False, drop_yaw=180,
               drop_size=(7, 3, 12)):
        """An ambulance or prisoner pickup with its hidden drop-off zone; returns the pickup id."""
        pickup = self.ids()
        ind1, ind2, pick1, pick2 = self.ids(), self.ids(), self.ids(), self.ids()
        drop, _ = self.zone(job, "DropOff", drop_off, size=drop_size, active=False, yaw=drop_yaw)
        fields = {"showInterstitial": interstitial, "Indication1": {"ref": ind1},
                  "Indication2": {"ref": ind2}, "Pickables1": {"ref": pick1},
                  "Pickables2": {"ref": pick2}, "ParkingSpot": {"ref": drop}}
        children = [
            {"id": ind1, "name": "Indication1", "components": [
                bay(7, 10), {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Marker"]}}]},
            {"id": ind2, "name": "Indication2", "active": False, "position": [
                drop_off[0] - position[0], 0, drop_off[2] - position[2]]},
            {"id": pick1, "name": "Pickables1", "position": [5, 0, 0]},
            {"id": pick2, "name": "Pickables2", "active": False, "position": [5, 0, 0]}]
        if glide:
            target = self.ids()
            fields["target"] = {"ref": target}
            children.append({"id": target, "name": "Target",
                             "position": [0, rest_height(job["kind"]) + 0.05, 0]})
        job["children"].append({"id": pickup, "name": f"{kind}Pickup", "position": position,
                                "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [7, 3, 10],
                                               "center": [0, 1.5, 0]}},
            {"type": kind, "fields": fields}], "children": children})
        return pickup

    def firing_spot(self, job, position, spot, enemy_at, yaw=0):
        """The trigger the tank drives into, the spot it is put on facing `yaw`, and the target
        tank, which faces it."""
        trigger, target, vfx, enemy = self.ids(), self.ids(), self.ids(), self.ids()
        self.tank_spot = self.ids()
        self.children.append({"id": self.tank_spot, "name": "TankSpot",
                              "position": [spot[0], rest_height("Tank") + 0.05, spot[1]],
                              "rotation": [0, yaw, 0]})
        job["children"] += [
            {"id": trigger, "name": "TankTargetSpot", "position": position,
             "rotation": [0, yaw, 0], "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 3, 12],
                                                   "center": [0, 1.5, 0]}},
                {"type": "TankTargetSpot", "fields": {"target": {"ref": target}}}],
             "children": [{"id": target, "name": "Target",
                           "position": [0, rest_height("Tank") + 0.05, 0]}]},
            {"id": enemy, "name": "EnemyTank", "position": enemy_at,
             "rotation": [0, (yaw + 180) % 360, 0],
             "components": [
                 {"type": "BoxCollider", "fields": {"size": [3.4, 2.4, 7], "center": [0, 1.2, 0]}},
                 box([3.4, 2.4, 7], [0, 1.2, 0]), {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnemyTankHull",
                                                                         "EnemyTank"]}},
                 {"type": "EnemyTankDestroy", "fields": {
                     "VFX": {"ref": vfx}, "renderer": {"ref": enemy, "component": "MeshRenderer"},
                     "color": [0.12, 0.1, 0.08, 1]}}],
             "children": [{"id": vfx, "name": "HitVFX", "active": False, "position": [0, 2, 0],
                           "components": [{"type": "ParticleSystem"}]}]}]
        return trigger

    def data(self):
        for job in self.jobs:
            job.pop("kind", None)
        fields = {"ContainObjective": self.show_objective,
                  "ObjectiveDescription": self.objective or "",
                  "weatherCondition": 1 if self.winter else 0, "CoinsReward": self.reward,
                  "CommonObjects": {"ref": self.common},
                  "Jobs": [{"ref": job["id"], "component": "VehicleJobs"} for job in self.jobs]}
        if self.tank_spot:
            fields["TankSpot"] = {"ref": self.tank_spot}
        return {"object": {"id": 1, "name": self.name, "components": [
            {"type": "LevelProperties", "fields": fields}], "children": self.children}}


# Each level is a fenced yard of its own. Its walls, buildings and container rows stand between
# a job's spawn and its goal, so that the road to the goal bends round them: a held throttle runs
# into a wall, and the guide line leads round. Spawns face along their first road; later levels
# of a mode have longer roads with more bends and bays with less room about the vehicle.

def yard(level, x0, z0, x1, z1):
    """The fence round the level: nothing leaves it, so every road stays inside."""
    for name, rect in (("FenceSouth", (x0 - 1, z0 - 1, x1 + 1, z0)),
                       ("FenceNorth", (x0 - 1, z1, x1 + 1, z1 + 1)),
                       ("FenceWest", (x0 - 1, z0, x0, z1)), ("FenceEast", (x1, z0, x1 + 1, z1))):
        level.block(name, *rect, height=2)


def containers(level, name, at, start, end, along_x=False):
    """A row of shipping containers end to end from `start` to `end` along z at x = `at` (or
    along x at z = `at`)."""
    count = max(1, round(abs(end - start) / 12))
    step = (end - start) / count
    for i in range(count):
        a, b = sorted((start + i * step, start + (i + 1) * step))
        rect = (a, at - 1.5, b, at + 1.5) if along_x else (at - 1.5, a, at + 1.5, b)
        level.block(f"{name}{i}", *rect, height=2.6)


def bay_size(kind, room):
    """A parking bay about the vehicle with `room` metres to spare across (more along)."""
    width, _, length = KINDS[kind]["size"]
    return (round(width + room, 1), 3, round(length + room * 1.5, 1))


def free_objective(kind):
    return f"Drive the {kind} around the base, then park it in the marked bay."
