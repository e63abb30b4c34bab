"""The level layouts: the Career and Snow levels and the yard's free levels, and the writer of
their templates."""

from common import write
from levels import Level, bay_size, containers, free_objective, yard
from vehicles import rest_height


# --- Career ---

def hairpin_yard_level(name, winter, kind, theme, objective):
    """One wall down the middle: up one side, round its end and back down the other."""
    level = Level(name, winter, objective)
    yard(level, -28, -70, 28, 14)
    level.block("Wall", -0.5, -70, 0.5, 0)
    containers(level, "Container", 25, -66, -42)
    containers(level, "Stack", 25, -10, 10)
    level.road([(-14, -66), (-14, 5), (14, 5), (14, -44)], 10)
    job = level.job(kind, theme, (-14, -48))
    level.checkpoint(job, [-12, 0, -30])
    level.coins(job, [8, 0, -8])
    zone, _ = level.zone(job, "ParkingZone", [14, 0, -30], size=bay_size(kind, 4), yaw=180)
    level.task(job, zone)
    return level


def two_lanes_level(name, winter, first, second, objective=None):
    """Two walls from opposite fences: the first job turns round the one, the second round the
    other, from the far end of the middle lane."""
    level = Level(name, winter, objective)
    yard(level, -45, -60, 45, 40)
    level.block("WallWest", -15.5, -60, -14.5, 15)
    level.block("WallEast", 14.5, -35, 15.5, 40)
    level.block("Office", -44, 24, -30, 39, height=5)
    containers(level, "Container", 42, -55, -20)
    level.road([(-30, -58), (-30, 27), (0, 27), (0, -48), (30, -48), (30, 34)], 12)
    job = level.job(*first, (-30, -50), end_timeline=True)
    level.barrier(job, [-27, 0, -10])
    zone, _ = level.zone(job, "ParkingZone", [0, 0, -20], size=bay_size(first[0], 3.5),
                         interstitial=True, yaw=180)
    level.task(job, zone)
    job = level.job(*second, (0, 28), yaw=180, start_timeline=True)
    level.coins(job, [7.5, 0, -10])
    zone, _ = level.zone(job, "ParkingZone", [30, 0, 20], size=bay_size(second[0], 3))
    level.task(job, zone)
    return level


def field_hospital_level(name, winter, kind, theme, objective):
    """Down the west lane, round a wall's end and up to the patients; turned about, down again
    and round the next wall to the hospital's bay."""
    level = Level(name, winter, objective, crates=((-6, 14), (6, 14)))
    yard(level, -45, -65, 45, 45)
    level.block("WallWest", -15.5, -40, -14.5, 45)
    level.block("WallEast", 14.5, -40, 15.5, 45)
    level.block("Hospital", -10, 32, 10, 44, height=6)
    level.block("Tents", 25, 30, 44, 44, height=3)
    containers(level, "Container", -42, -30, 10)
    level.road([(-30, 38), (-30, -52), (0, -52), (0, 26)], 10)
    level.road([(0, -52), (30, -52), (30, 10)], 10)
    job = level.job(kind, theme, (-30, 35), yaw=180)
    pickup = level.pickup(job, "AmbulanceTrigger", [0, 0, 20], [30, 0, 0], interstitial=True,
                          glide=False, drop_yaw=0, drop_size=bay_size(kind, 3))
    level.task(job, pickup, kind=1)
    return level


def depot_level(name, winter, first, carrier, objective):
    """A long wall from the south fence: both trucks drive up, round its end and down the far
    side to their bays."""
    level = Level(name, winter, objective)
    yard(level, -60, -75, 60, 60)
    level.block("Wall", -0.5, -75, 0.5, 15)
    level.block("Warehouse", -58, 35, -30, 58, height=7)
    containers(level, "ContainerWest", -56, -40, 10)
    containers(level, "ContainerEast", 56, -70, -10)
    level.road([(-30, -72), (-30, 36), (30, 36), (30, -70)], 14)
    job = level.job(*first, (-30, -60))
    zone, _ = level.zone(job, "ParkingZone", [30, 0, -25], size=bay_size(first[0], 2.5),
                         yaw=180)
    level.task(job, zone)
    job = level.job(*carrier, (-45, -60), dummies=True)
    level.checkpoint(job, [-38, 0, 0])
    zone, _ = level.zone(job, "ParkingZone", [30, 0, -52], size=bay_size(carrier[0], 2.5),
                         yaw=180)
    level.task(job, zone)
    return level


def range_level(name, winter, lead, theme, objective, start_timeline=False):
    """Two walls make an S: the scout runs the whole of it, through a gate with its cut scene;
    the tank goes round the first wall to its firing spot in the middle lane."""
    level = Level(name, winter, objective)
    yard(level, -70, -75, 70, 90)
    level.block("WallWest", -25.5, -75, -24.5, 50)
    level.block("WallEast", 24.5, -35, 25.5, 90)
    containers(level, "GateWest", 0, -70, -54, along_x=True)
    containers(level, "GateEast", 0, -42, -25.5, along_x=True)
    level.block("Bunker", 45, 70, 69, 89, height=4)
    level.road([(-48, -72), (-48, 70), (0, 70), (0, -55), (48, -55), (48, 50)], 12)
    job = level.job(*lead, (-48, -60))
    level.cut_scene(job, [-48, 0, 0], car_at=[0, rest_height(lead[0]) + 0.05, 6])
    zone, _ = level.zone(job, "ParkingZone", [48, 0, 40], size=bay_size(lead[0], 2))
    level.task(job, zone)
    job = level.job("Tank", theme, (-48, -60), start_timeline=start_timeline)
    spot = level.firing_spot(job, [-12, 0, 25], (-12, 20), [-12, 0, -30], yaw=180)
    level.task(job, spot)
    return level


# --- Snow ---

def snowy_yard_level(name, winter, kind, theme, objective):
    """One wall across the yard: east along it, round its end and back west."""
    level = Level(name, winter, objective)
    yard(level, -50, -40, 50, 30)
    level.block("Wall", -50, -5.5, 10, -4.5)
    level.block("Barracks", -48, 20, -20, 29, height=4)
    containers(level, "Container", -38, -20, 10, along_x=True)
    level.road([(-45, -25), (30, -25), (30, 12), (-45, 12)], 12)
    job = level.job(kind, theme, (-35, -25), yaw=90)
    level.checkpoint(job, [20, 0, -10])
    level.coins(job, [0, 0, 10])
    zone, _ = level.zone(job, "ParkingZone", [-30, 0, 12], size=bay_size(kind, 3.5), yaw=270)
    level.task(job, zone)
    return level


def prison_camp_level(name, winter, kind, theme, objective, glide):
    """Down the east lane, round the cell block's end and up to the prisoners; turned about,
    back round it to the camp's bay."""
    level = Level(name, winter, objective, crates=((-16, 26), (-4, 26)))
    yard(level, -50, -60, 50, 50)
    for i, (z0, z1) in enumerate(((-30, -2), (-2, 24), (24, 50))):
        level.block(f"CellBlock{i}", 7, z0, 13, z1, height=5)
    level.block("Jail", -25, 35, 5, 49, height=6)
    containers(level, "Container", -47, -50, 10)
    level.road([(30, 45), (30, -45), (-10, -45), (-10, 30)], 12)
    job = level.job(kind, theme, (30, 32), yaw=180)
    pickup = level.pickup(job, "PrisonerTrigger", [-10, 0, 20], [30, 0, 0], glide=glide,
                          drop_yaw=0, drop_size=bay_size(kind, 3))
    level.task(job, pickup, kind=1)
    return level


def airfield_level(name, winter, first, carrier, objective):
    """A hangar row across the field: the ambulance and then the plane go east along it, round
    its end and back west to their stands."""
    level = Level(name, winter, objective)
    yard(level, -80, -75, 80, 95)
    level.block("Hangars", -80, 5, 35, 15, height=8)
    level.block("Tower", 60, 75, 79, 94, height=10)
    containers(level, "Fuel", -60, -70, -20)
    level.road([(-65, -45), (57, -45), (57, 50), (-65, 50)], 20)
    job = level.job(*first, (-50, -45), yaw=90)
    zone, _ = level.zone(job, "ParkingZone", [-40, 0, 40], size=bay_size(first[0], 3), yaw=270)
    level.task(job, zone)
    job = level.job(*carrier, (-50, -30), yaw=90, dummies=True)
    level.checkpoint(job, [57, 0, 20])
    zone, _ = level.zone(job, "ParkingZone", [-30, 0, 68], size=bay_size(carrier[0], 3),
                         yaw=270)
    level.task(job, zone)
    return level


def serpentine_level(name, winter, first, second, objective=None):
    """Three walls across the yard in turn from either fence: the first truck takes one bend,
    the second two more."""
    level = Level(name, winter, objective)
    yard(level, -60, -75, 60, 75)
    level.block("WallSouth", -60, -35.5, 25, -34.5)
    level.block("WallMiddle", -25, 4.5, 60, 5.5)
    level.block("WallNorth", -60, 44.5, 25, 45.5)
    level.block("Depot", 35, 55, 59, 74, height=5)
    level.road([(-45, -55), (42, -55), (42, -15), (-42, -15), (-42, 25), (42, 25), (42, 60),
                (-45, 60)], 12)
    job = level.job(*first, (-40, -55), yaw=90, end_timeline=True)
    level.barrier(job, [42, 0, -35])
    zone, _ = level.zone(job, "ParkingZone", [-35, 0, -15], size=bay_size(first[0], 2.5),
                         interstitial=True, yaw=270)
    level.task(job, zone)
    job = level.job(*second, (35, -15), yaw=270, start_timeline=True)
    level.coins(job, [-42, 0, 5])
    zone, _ = level.zone(job, "ParkingZone", [-35, 0, 60], size=bay_size(second[0], 2),
                         yaw=270)
    level.task(job, zone)
    return level


def frozen_range_level(name, winter, lead, theme, objective, start_timeline=False):
    """Three walls across the yard in turn from either fence: east, west, east and west again
    to the firing spot, with the target tank at the end of the range."""
    level = Level(name, winter, objective)
    yard(level, -75, -70, 75, 105)
    level.block("WallSouth", -75, -25.5, 35, -24.5)
    level.block("WallMiddle", -35, 29.5, 75, 30.5)
    level.block("WallNorth", -75, 64.5, 35, 65.5)
    containers(level, "Container", -10, -65, -40)
    level.block("Bunker", 50, 85, 74, 104, height=4)
    level.road([(-60, -50), (55, -50), (55, 2), (-55, 2), (-55, 47), (55, 47), (55, 85),
                (-60, 85)], 14)
    job = level.job("Tank", theme, (-55, -50), yaw=90, start_timeline=start_timeline)
    spot = level.firing_spot(job, [-30, 0, 85], (-36, 85), [-66, 0, 85], yaw=270)
    level.task(job, spot)
    return level


LEVELS = {
    "Career": [
        hairpin_yard_level("Career_Level1", False, "Jeep", "Green",
                           "Drive the jeep to the marked bay and park it."),
        two_lanes_level("Career_Level2", False, ("Jeep", "Orange"), ("VIP_Jeep", "Green"),
                        "Park the jeep, then bring the officers' car to its bay."),
        field_hospital_level("Career_Level3", False, "Ambulance", "Green",
                             "Pick up the wounded and take them to the field hospital."),
        depot_level("Career_Level4", False, ("MissileTruck", "Green"), ("TrailerTruck", "Orange"),
                    "Park the missile truck, then deliver the vehicles on the trailer."),
        range_level("Career_Level5", False, ("Jeep", "Green"), "Green",
                    "Scout the road with the jeep, then take the tank to the firing spot."),
    ],
    "Snow": [
        snowy_yard_level("Snow_Level1", True, "VIP_Jeep", "Orange",
                         "Park the officers' car in the snowy yard."),
        prison_camp_level("Snow_Level2", True, "PrisonerTruck", "Orange",
                          "Collect the prisoners and bring them to the camp.", glide=True),
        airfield_level("Snow_Level3", True, ("Ambulance", "Orange"), ("CargoPlane", "Green"),
                       "Park the ambulance, then taxi the loaded cargo plane to its stand."),
        serpentine_level("Snow_Level4", True, ("PrisonerTruck", "Green"),
                         ("MissileTruck", "Orange")),
        frozen_range_level("Snow_Level5", True, None, "Orange",
                           "Take the tank to the firing spot.", start_timeline=True),
    ],
}


# --- free levels: one vehicle of the yard each ---

def free_level(index, kind, build):
    level = Level(f"Free_Level{index}", False, free_objective(kind), reward=250,
                  show_objective=False)
    build(level, kind)
    return level


def headquarters(level, kind):
    """A ring road round the headquarters, closed on one side by a wall."""
    yard(level, -45, -50, 45, 50)
    level.block("Headquarters", -20, -20, 20, 20, height=8)
    level.block("Wall", -0.5, -50, 0.5, -20)
    level.road([(-10, -35), (-33, -35), (-33, 33), (33, 33), (33, -35), (10, -35)], 12)
    job = level.job(kind, "Green", (-10, -35), yaw=270)
    level.checkpoint(job, [-33, 0, 0])
    level.coins(job, [0, 0, 33])
    zone, _ = level.zone(job, "ParkingZone", [12, 0, -35], size=bay_size(kind, 3), yaw=270)
    level.task(job, zone)


def long_hairpin(level, kind):
    """A long wall from the north fence: down, round its end and up the other side."""
    yard(level, -50, -80, 50, 70)
    level.block("Wall", -0.5, -40, 0.5, 70)
    containers(level, "Container", 47, -30, 30)
    level.road([(-25, 62), (-25, -60), (25, -60), (25, 50)], 14)
    job = level.job(kind, "Green", (-25, 50), yaw=180)
    level.checkpoint(job, [-25, 0, 0])
    level.coins(job, [25, 0, -20])
    zone, _ = level.zone(job, "ParkingZone", [25, 0, 40], size=bay_size(kind, 3))
    level.task(job, zone)


def zigzag(level, kind):
    """Two walls across the yard from opposite fences: east, west, east."""
    yard(level, -50, -55, 50, 55)
    level.block("WallSouth", -50, -15.5, 20, -14.5)
    level.block("WallNorth", -20, 19.5, 50, 20.5)
    level.block("Store", 30, 40, 49, 54, height=4)
    level.road([(-40, -35), (35, -35), (35, 2), (-35, 2), (-35, 38), (-10, 38)], 12)
    job = level.job(kind, "Green", (-30, -35), yaw=90)
    level.checkpoint(job, [35, 0, -20])
    level.coins(job, [0, 0, 2])
    zone, _ = level.zone(job, "ParkingZone", [-20, 0, 38], size=bay_size(kind, 3), yaw=90)
    level.task(job, zone)


def container_yard(level, kind):
    """A row of containers across the yard and stacks along its fences."""
    yard(level, -55, -60, 55, 60)
    containers(level, "Row", 0, -20, 55, along_x=True)
    containers(level, "StackSouth", -52, -50, -20)
    containers(level, "StackNorth", 52, 20, 50)
    level.road([(40, -30), (-35, -30), (-35, 30), (40, 30)], 14)
    job = level.job(kind, "Green", (30, -30), yaw=270)
    level.checkpoint(job, [-35, 0, 0])
    level.coins(job, [0, 0, 30])
    zone, _ = level.zone(job, "ParkingZone", [30, 0, 30], size=bay_size(kind, 3), yaw=90)
    level.task(job, zone)


def bunker(level, kind):
    """A long bunker ahead of the tank with its wall to the west fence: round its east end."""
    yard(level, -60, -60, 60, 60)
    level.block("Bunker", -40, -10, 40, 10, height=5)
    level.block("Wall", -60, -0.5, -40, 0.5)
    level.road([(0, -52), (0, -30), (48, -30), (48, 30), (0, 30), (0, 45)], 12)
    job = level.job(kind, "Green", (0, -45))
    level.checkpoint(job, [48, 0, 0])
    level.coins(job, [30, 0, 30])
    zone, _ = level.zone(job, "ParkingZone", [0, 0, 42], size=bay_size(kind, 3))
    level.task(job, zone)


def junction(level, kind):
    """North to a junction with a wall across it; east, round the wall's end, and back west."""
    yard(level, -60, -70, 60, 70)
    level.block("Wall", -60, 9.5, 35, 10.5)
    level.block("Garage", -15, 45, 15, 69, height=6)
    containers(level, "Container", -57, -60, -20)
    level.road([(0, -62), (0, -8)], 12)
    level.road([(-45, -8), (47, -8), (47, 28), (-35, 28)], 12)
    job = level.job(kind, "Green", (0, -55))
    level.checkpoint(job, [47, 0, 10])
    level.coins(job, [10, 0, 28])
    zone, _ = level.zone(job, "ParkingZone", [-30, 0, 30], size=bay_size(kind, 3), yaw=270)
    level.task(job, zone)


# The yard's vehicles in the order it stores them, each with its free level's layout.
FREE_LEVELS = [("Jeep", headquarters), ("TrailerTruck", long_hairpin), ("Ambulance", zigzag),
               ("PrisonerTruck", container_yard), ("Tank", bunker), ("MissileTruck", junction)]


def level_templates():
    for mode, levels in LEVELS.items():
        for index, level in enumerate(levels, 1):
            write(f"templates/Levels/{mode}/Level{index}.json", level.data())
    for index, (kind, build) in enumerate(FREE_LEVELS, 1):
        write(f"templates/frontend/FreeLevels/Level{index}.json",
              free_level(index, kind, build).data())
