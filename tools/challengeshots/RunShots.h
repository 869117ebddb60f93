#pragma once
// The challenge main screen: lobby.png (the stage behind, its boss in front), run.png (a live run with
// its HUD) and runpick.png (the level-up pick over that run).
class ShotSession;

bool shootRunScreens(ShotSession& session);
