"""The "GamePlay" scene and its free-mode copy "FreeMode"."""

from common import ROOT, THEMES, VEHICLE_TYPES, box
from layouts import LEVELS
from ui import MINIMAP_VIEW, controls_canvas, screen_canvas

# The layer of what only the minimap shows (assets/project.json names it).
MINIMAP_LAYER = 10

# The audio service's table of the gameplay scene: clip name -> ClipType. The clips themselves
# come from scripts/make-sounds.
CLIPS = {"GamePlayMusic": 1, "UIClick": 2, "CheckPoint": 4, "LevelComplete": 5, "CoinPick": 12,
         "TankExplosion": 15}


def free_levels():
    """The free-mode levels of the yard's vehicles, in the order the yard stores them."""
    folder = ROOT / "templates/frontend/FreeLevels"
    return sorted((f"frontend/FreeLevels/{path.stem}" for path in folder.glob("Level*.json")),
                  key=lambda name: int(name.rsplit("Level", 1)[1]))


GUIDE_COLOUR = [0.1, 0.8, 1, 1]

# The snow rides on the camera rig, so it falls wherever the player looks (a Snow-mode scene
# moves it onto the vehicle, which the rig follows). The flakes leave a slab that lies along the
# view a little above it, from just ahead of the camera to far down the road, and fall straight
# down through the view, drawn by a light pull rather than thrown along the tilted rig's up.
SNOW = {"id": 4, "name": "SnowParticle", "active": False, "children": [
    {"name": "Snowfall", "position": [0, 3, 22], "components": [
        {"type": "ParticleSystem", "fields": {
            "loop": True, "startLifetime": 5, "startSpeed": 0, "gravityModifier": 0.08,
            "startSize": 0.16, "startColor": [1, 1, 1, 1], "maxParticles": 4000,
            "shapeBox": [36, 10, 40]}}]}]}


def scene(mode_selection=0):
    """The gameplay scene; its free-mode copy plays the yard's free levels."""
    vehicles = [{"Type": VEHICLE_TYPES.index(kind), "Variants": [
        {"Theme": value, "Vehicle": {"template": f"Vehicles/{kind}/{theme}"}}
        for theme, value in THEMES.items()]} for kind in VEHICLE_TYPES]
    modes = [{"Levels": [{"template": f"Levels/{mode}/Level{i}"}
                         for i in range(1, len(LEVELS[mode]) + 1)]} for mode in ("Career", "Snow")]
    # Free levels play in the "FreeMode" scene
    modes.append({"Levels": [{"template": name} for name in free_levels()]
                  if mode_selection == 2 else []})
    ui = 10  # the in-game screens' controller
    objects = [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "AudioManager", "components": [{"type": "AudioManager", "fields": {"m_AudioData": [
            {"ClipName": number, "Loop": name == "GamePlayMusic", "Clips": [name]}
            for name, number in CLIPS.items()]}}]},
        {"id": 2, "name": "DirectionalLight", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "fields": {"type": 1, "intensity": 1}}]},
        {"id": 3, "name": "Environment", "children": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [260, 1, 260]}}, box([260, 1, 260]),
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnvGround"]}}]},
            {"id": 31, "name": "Road", "position": [0, 0.01, 10], "components": [
                box([12, 0.02, 240]), {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnvRoad"]}}]},
            {"id": 32, "name": "TreeLineEast", "position": [100, 4, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [6, 8, 200]}}, box([6, 8, 200]),
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnvTrees"]}}]},
            {"id": 33, "name": "TreeLineWest", "position": [-100, 4, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [6, 8, 200]}}, box([6, 8, 200]),
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnvTrees"]}}]}]},
        {"id": 5, "name": "MiniMapCamera", "active": False, "components": [
            # In the top right corner, below the banner, drawn over the driving view. It rides at
            # the vehicle's centre looking down, so its view reaches above it as far as below:
            # the walls and buildings round the vehicle, and the arrow over its roof.
            {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 40,
                                          "nearClipPlane": -60, "farClipPlane": 60,
                                          "depth": 1, "rect": MINIMAP_VIEW,
                                          "clearFlags": 2,
                                          "backgroundColor": [0.15, 0.16, 0.12, 1]}}]},
        # Above the tallest vehicle's roof, where the minimap sees it; the driving view leaves
        # its layer out.
        {"id": 6, "name": "MiniMapArrow", "active": False, "layer": "MiniMap", "components": [
            box([4, 0.1, 6], [0, 6, 0]),
            {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Marker"]}}]},
        {"id": 7, "name": "RccCam", "components": [
            {"type": "CarCamera", "fields": {"actualCamera": {"ref": 72}, "pivot": {"ref": 71}}}],
         "children": [SNOW, {"id": 71, "name": "Pivot", "children": [
             {"id": 72, "name": "Camera", "tag": "MainCamera", "components": [
                 {"type": "Camera", "fields": {"farClipPlane": 300, "clearFlags": 2,
                                               "backgroundColor": [0.62, 0.76, 0.9, 1],
                                               "cullingMask": ~(1 << MINIMAP_LAYER)}},
                 {"type": "AudioListener"}]}]}]},
        controls_canvas(),
        {"id": ui, "name": "UIManager", "components": [{"type": "UIManager", "fields": {
            "ControlsCanvas": {"ref": 100, "component": "Canvas"}, "ControlsPanel": {"ref": 101},
            "ShootBtn": {"ref": 114}, "ScreenFade": {"ref": 201, "component": "ScreenFadeX"},
            "LevelCompletePanel": {"ref": 210}, "LevelFailPanel": {"ref": 250},
            "PausePanel": {"ref": 260}, "BannerBG": {"ref": 205},
            "ParkingIndication": {"ref": 220, "component": "Image"},
            "ObjectivePanel": {"ref": 230}, "ObjectiveText": {"ref": 231, "component": "Text"},
            "DoubleRewardButton": {"ref": 213},
            "CompleteCoinsText": {"ref": 211, "component": "Text"},
            "LoadingAdPopopPanel": {"ref": 240},
            "LoadingAdFillImage": {"ref": 241, "component": "Image"}}}]},
        screen_canvas(ui),
        {"name": "GamePlayHandler", "components": [{"type": "GamePlayHandler", "fields": {
            "RccCam": {"ref": 7, "component": "CarCamera"}, "SnowParticle": {"ref": 4},
            "EnvGp": {"ref": 3}, "MiniMapCamera": {"ref": 5}, "MiniMapArrow": {"ref": 6},
            "environmentElements": [
                {"name": name, "material": f"Env{name}",
                 "textures": [f"{name}_Summer", f"{name}_Winter"]}
                for name in ("Ground", "Road", "Trees")],
            "AllVehicles": vehicles, "gameModes": modes,
            "DirectionalLight": {"ref": 2, "component": "Light"},
            "Modeselction": mode_selection}}]},
        {"name": "EnvironmentHandler", "components": [{"type": "EnvironmentHandler", "fields": {
            "LevelsEnv": [{"ObjsToDisable": [{"ref": 31}]} for _ in range(5)]}}]},
        # The guide line's navigation mesh is baked last, once the level's scenery stands.
        # Cyan stands out on the summer ground, the snow and the roads alike.
        {"name": "PathDrawer", "components": [{"type": "LineRenderer", "fields": {
            "startWidth": 0.8, "endWidth": 0.8, "startColor": GUIDE_COLOUR,
            "endColor": GUIDE_COLOUR}}, {"type": "PathDrawer"}]},
        # Baked for a vehicle rather than a walker, on coarse voxels in large tiles: the roads
        # are wide, and few polygons keep the per-frame path query cheap.
        {"name": "Navigation", "components": [{"type": "NavMeshSurface", "fields": {"settings": {
            "agentRadius": 1.5, "agentHeight": 2.5, "voxelSize": 0.5, "tileSize": 256}}}]},
    ]
    # The rating prompt, the review service and the watchdog live for the whole run; the first
    # scene makes them at start-up. This copy serves a run that starts in this scene; the loader
    # makes nothing the run already has.
    if mode_selection == 0:
        objects.append({"name": "RatingServicesLoader", "components": [
            {"type": "RatingServicesLoader", "fields": {
                "Prompt": {"template": "monetization/RatingPrompt"},
                "Review": {"template": "monetization/AppRating"},
                "Watchdog": {"template": "monetization/ANRWatchdog"}}}]})
    return {"objects": objects}
