#pragma once

// Follows a value in steps of a margin: it moves by one margin whenever the followed value has
// drifted at least that far.
struct ValueInterpolater {
  ValueInterpolater(float value, float margin) : m_value(value), m_margin(margin) {}

  void UpdateMargin(float newMargin) { m_margin = newMargin; }

  void Execute(float value, bool& hasReached) {
    hasReached = true;
    if (value >= m_value + m_margin)
      m_value += m_margin;
    else if (value <= m_value - m_margin)
      m_value -= m_margin;
    else
      hasReached = false;
  }

  float m_value;
  float m_margin;
};
