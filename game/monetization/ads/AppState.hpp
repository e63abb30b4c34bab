#pragma once

// The application's state as the second advert network's app-state notifications report it.
enum class AppState {
  Background = 0,
  Foreground = 1,
};
