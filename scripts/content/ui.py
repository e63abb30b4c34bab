"""The in-game interface: rect layout, images, bars, touch controls, buttons, texts and panels,
and the controls and screen canvases of the gameplay scene."""


# --- the GamePlay scene ------------------------------------------------------------------------

# The screens are laid out against the 1920x1080 reference and scaled so that all of it stays
# on screen (the canvas's expand match); each element is anchored to the edge or corner a player
# looks for it at, so wider or squarer screens only move the corners apart.
EXPAND = 1  # the canvas's screen match mode
CENTRE, BOTTOM_LEFT, BOTTOM_RIGHT = (0.5, 0.5), (0, 0), (1, 0)
TOP_LEFT, TOP_CENTRE = (0, 1), (0.5, 1)
# The front end's palette (scripts/make-sprites): light labels on the dark panels and the olive
# buttons, gold for figures and titles.
LABEL_COLOUR = [1, 0.97, 0.88, 1]
TITLE_COLOUR = [0.98, 0.78, 0.2, 1]
SLICED, FILLED = 1, 3


def rect(x, y, w, h, anchor=CENTRE, anchor_max=None):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor),
                                                "anchorMax": list(anchor_max or anchor),
                                                "pivot": [0.5, 0.5], "anchoredPosition": [x, y],
                                                "sizeDelta": [w, h]}}


def image(sprite, sliced=True, **fields):
    data = {"sprite": sprite, **fields}
    if sliced:
        data["type"] = SLICED
    return {"type": "Image", "fields": data}


def bar(id_, name, x, y, w, h, anchor=CENTRE, children=(), **fields):
    """A bar in a frame that fills from the left with its image's fill amount."""
    fill = {"color": [0.35, 0.85, 0.30, 1], "type": FILLED, "fillMethod": 0, "fillOrigin": 0,
            "raycastTarget": False, **fields}
    return {"id": id_, "name": name, "components": [
        rect(x, y, w, h, anchor), {"type": "Image", "fields": fill}], "children": [
        {"name": f"{name}Frame", "components": [
            rect(0, 0, 24, 24, (0, 0), (1, 1)), image("UI/Frame", raycastTarget=False)]},
        *children]}


# The desktop keys that hold each touch control down (a mouse is only one pointer, and driving
# needs a pedal and the steering at once).
CONTROL_KEYS = {"Throttle": ["W", "UpArrow"], "Reverse": ["S", "DownArrow"],
                "Right": ["D", "RightArrow"], "Left": ["A", "LeftArrow"], "Shoot": ["Space"],
                "Pause": ["Escape"], "Resume": ["Escape"]}


# The controls' sprites (scripts/make-sprites); the touch field is an invisible area.
CONTROL_SPRITES = {"Throttle": "UI/Throttle", "Reverse": "UI/Reverse", "Right": "UI/SteerRight",
                   "Left": "UI/SteerLeft", "Shoot": "UI/Shoot"}


def control(id_, name, kind, x, y, w=170, h=170, anchor=CENTRE):
    shown = ({"type": "Image", "fields": {"sprite": CONTROL_SPRITES[name]}}
             if name in CONTROL_SPRITES else {"type": "Image", "fields": {"color": [1, 1, 1, 0]}})
    components = [rect(x, y, w, h, anchor), shown, {"type": kind}]
    if name in CONTROL_KEYS:
        components.append({"type": "KeyPointer", "fields": {"keys": CONTROL_KEYS[name]}})
    return {"id": id_, "name": name, "components": components}


def button(id_, name, x, y, w, h, target, method, anchor=CENTRE, label=None, icon=None):
    data = {"id": id_, "name": name, "components": [
        rect(x, y, w, h, anchor), image("UI/Button"),
        {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": target, "component": "UIManager"}, "method": method}]}}]}
    if label:
        data["children"] = [text(None, f"{name}Label", 0, 0, w, h, label, size=48)]
    if icon:
        data["children"] = [{"name": f"{name}Icon", "components": [
            rect(0, 0, w * 0.7, h * 0.7), image(icon, sliced=False, raycastTarget=False)]}]
    if name in CONTROL_KEYS:
        data["components"].append({"type": "KeyPointer", "fields": {"keys": CONTROL_KEYS[name]}})
    return data


def text(id_, name, x, y, w, h, value="", anchor=CENTRE, size=44, colour=LABEL_COLOUR):
    data = {"id": id_, "name": name, "components": [
        rect(x, y, w, h, anchor), {"type": "Text", "fields": {
            "text": value, "fontSize": size, "alignment": 4, "color": colour,
            "raycastTarget": False}}]}
    if id_ is None:
        del data["id"]
    return data


def panel(id_, name, w, h, children, title=None):
    """A framed panel in the middle of the screen, hidden until its screen opens."""
    if title:
        children = [text(None, f"{name}Title", 0, h / 2 - 100, w - 100, 110, title, size=72,
                         colour=TITLE_COLOUR)] + children
    return {"id": id_, "name": name, "active": False,
            "components": [rect(0, 0, w, h), image("UI/Popup")], "children": children}


def retry_and_menu(ui, base, y):
    """The two ways out that every result and the pause panel offer."""
    return [button(base, "Retry", -200, y, 340, 120, ui, "RetryLevel", label="Retry"),
            button(base + 1, "Menu", 200, y, 340, 120, ui, "LoadMainMenu", label="Menu")]


# Where the minimap camera draws (its viewport rectangle: x, y, width, height as fractions of
# the screen): the top-right corner, below the banner's height.
MINIMAP_VIEW = [0.77, 0.56, 0.21, 0.3]


def minimap_frame():
    x, y, w, h = MINIMAP_VIEW
    return {"name": "MiniMapFrame", "components": [
        rect(0, 0, 16, 16, (x, y), (x + w, y + h)), image("UI/Frame", raycastTarget=False)]}


def controls_canvas():
    """The touch controls: steering bottom-left, pedals and the shoot button bottom-right."""
    return {"id": 100, "name": "ControlsCanvas", "components": [
        {"type": "Canvas", "fields": {"screenMatchMode": EXPAND}},
        {"type": "MobileControls.MobileControls", "fields": {
            "throttleInput": {"ref": 110}, "reverseInput": {"ref": 111},
            "rightAxis": {"ref": 112}, "leftAxis": {"ref": 113}, "tankShoot": {"ref": 114}}}],
        "children": [
            control(115, "TouchField", "TouchField", 0, 60, 900, 600),
            {"id": 101, "name": "ControlsPanel", "children": [
                control(110, "Throttle", "MobileControls.TouchAxis", -130, 130,
                        anchor=BOTTOM_RIGHT),
                control(111, "Reverse", "MobileControls.TouchAxis", -340, 130,
                        anchor=BOTTOM_RIGHT),
                control(112, "Right", "MobileControls.TouchAxis", 340, 130, anchor=BOTTOM_LEFT),
                control(113, "Left", "MobileControls.TouchAxis", 130, 130, anchor=BOTTOM_LEFT)]},
            dict(control(114, "Shoot", "MobileControls.TouchButton", -200, 440, 240, 240,
                         anchor=BOTTOM_RIGHT), active=False)]}


def screen_canvas(ui):
    """The in-game screens over the driving view."""
    return {"id": 200, "name": "ScreenCanvas", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 5, "screenMatchMode": EXPAND}}], "children": [
        minimap_frame(),
        # Stands where the banner advert shows, so the HUD leaves it room.
        {"id": 205, "name": "BannerBG", "components": [
            rect(0, -60, 900, 110, TOP_CENTRE), image("UI/Popup", raycastTarget=False)],
         "children": [text(None, "BannerLabel", 0, 0, 860, 100, "Banner advert", size=36)]},
        dict(bar(220, "ParkingIndication", 0, -270, 600, 44, TOP_CENTRE, children=[
            {"name": "ParkingPlate", "components": [
                rect(0, 75, 360, 76), image("UI/Popup", raycastTarget=False)],
             "children": [text(None, "ParkingLabel", 0, 0, 340, 70, "Parking...", size=40)]}]),
             active=False),
        panel(230, "ObjectivePanel", 1000, 620, [
            text(231, "ObjectiveText", 0, 40, 880, 260, size=48),
            button(232, "ObjectiveStart", 0, -190, 400, 130, ui, "OnClick_ObjectiveStartButton",
                   label="Start")], title="Objective"),
        panel(240, "LoadingAdPopopPanel", 900, 400, [
            text(242, "LoadingAdText", 0, -10, 800, 80, "Advert in a moment..."),
            bar(241, "LoadingAdFill", 0, -110, 640, 44, fillAmount=0)], title="Loading ad"),
        panel(210, "LevelCompletePanel", 1000, 840, [
            {"name": "CompleteCoinsIcon", "components": [
                rect(-130, 200, 110, 110), image("UI/Coins", sliced=False, raycastTarget=False)]},
            text(211, "CompleteCoins", 80, 200, 300, 110, "0", size=72, colour=TITLE_COLOUR),
            button(213, "DoubleReward", 0, 50, 600, 120, ui, "DoubleRewardOnClick",
                   label="Double Reward"),
            button(214, "Next", 0, -100, 600, 120, ui, "LoadNextLevel", label="Next")]
            + retry_and_menu(ui, 215, -260), title="Level Complete"),
        # Nothing in the game fails a level; the panel is there for scene data to open.
        panel(250, "LevelFailPanel", 1000, 600, retry_and_menu(ui, 252, -150),
              title="Level Failed"),
        button(270, "Pause", 110, -110, 150, 150, ui, "PauseGame", anchor=TOP_LEFT,
               icon="UI/PauseIcon"),
        panel(260, "PausePanel", 1000, 700, [
            button(262, "Resume", 0, 30, 600, 120, ui, "ResumeGame", label="Resume")]
            + retry_and_menu(ui, 263, -150), title="Paused"),
        {"id": 201, "name": "ScreenFade", "components": [
            {"type": "ScreenFadeX", "fields": {"fadeAnim": [[0, 0, 1, 1], [1, 1, 1, 1]],
                                               "fadeImage": {"ref": 202, "component": "Image"}}}],
         "children": [{"id": 202, "name": "FadeImage", "active": False, "components": [
             rect(0, 0, 0, 0, (0, 0), (1, 1)), {"type": "Image", "fields": {
                 "color": [0, 0, 0, 0], "raycastTarget": False}}]}]}]}
