#pragma once

// The game's three modes; stored in the progress record as their integers.
enum class GameModes : int { Career = 0, Snow = 1, Free = 2 };
