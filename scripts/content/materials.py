"""The small materials, textures and timelines the vehicles and levels use."""

from common import THEME_COLOURS, material, png, write


def render_assets():
    for theme, colour in THEME_COLOURS.items():
        material(f"VehicleBody_{theme}", colour)
    for name, colour in {"Tyre": [0.08, 0.08, 0.08, 1], "TankTrack": [0.2, 0.2, 0.2, 1],
                         "Glass": [0.5, 0.7, 0.8, 1], "EnemyTank": [0.35, 0.33, 0.28, 1],
                         "EnemyTankHull": [0.3, 0.3, 0.25, 1], "Marker": [1, 0.85, 0.1, 1],
                         "Coin": [1, 0.8, 0.2, 1], "Barrier": [0.9, 0.1, 0.1, 1],
                         "Prop": [0.5, 0.45, 0.4, 1]}.items():
        material(name, colour)
    for name, summer, winter in [("Ground", (128, 116, 80), (232, 236, 240)),
                                 ("Road", (70, 70, 72), (180, 184, 190)),
                                 ("Trees", (40, 90, 40), (210, 220, 225))]:
        png(f"textures/{name}_Summer.png", summer)
        png(f"textures/{name}_Winter.png", winter)
        material(f"Env{name}", [1, 1, 1, 1], f"{name}_Summer")
    write("timelines/Levels/JobCamera.timeline.json", {"duration": 3, "tracks": [
        {"type": "Activation", "name": "Camera", "clips": [[0, 3]], "postPlayback": "Inactive"},
        {"type": "Transform", "name": "Camera", "keys": [
            {"time": 0, "position": [-12, 6, -12], "rotation": [20, 45, 0]},
            {"time": 3, "position": [12, 6, -12], "rotation": [20, -45, 0]}]}]})
    write("timelines/Levels/CutScene.timeline.json", {"duration": 2.5, "tracks": [
        {"type": "Activation", "name": "Camera", "clips": [[0, 2.5]], "postPlayback": "Inactive"},
        {"type": "Signal", "name": "Signals", "markers": [{"time": 2.5, "signal": "End"}]}]})
