#pragma once
// How a run ended: the payload of "GAME_OVER" and of the challenge modes' game-over events.
struct GameEndData {
    bool bCollision = false;  // ended by a deadly contact
    bool bWin = false;
    int gotCoin = 0;  // coins of the run
    bool bNoRevive = false;
};
