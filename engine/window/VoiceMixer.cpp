/*
 * Turns published lists of voices into one stereo float stream. Publish leaves a list under the
 * mutex, and Mix first has Take fetch it, pair its voices with running play heads through Match
 * and start heads for the rest. Render then adds each head to the output, and Mix drops those it
 * reports finished. The mutex covers only the hand-over, so the heads must stay with the one
 * thread that calls Mix.
 */
#include "engine/window/VoiceMixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Seconds in which gain changes and fades reach their target.
constexpr double kRampSeconds = 0.005;

// Seconds between two positions, the short way round in a loop: in a 10 s loop, 9.9 and 0.1 are
// 0.2 apart, not 9.8.
double LoopDistance(double a, double b, double length, bool loop) {
  double d = std::abs(a - b);
  return loop && length > 0 ? std::min(d, length - d) : d;
}

} // namespace

void VoiceMixer::Publish(std::vector<VoiceSnapshot> voices) {
  std::lock_guard lock(mutex_);
  // Replaces a list not yet taken, so only the newest counts.
  pending_ = std::move(voices);
  hasPending_ = true;
}

VoiceMixer::Playhead* VoiceMixer::Match(const VoiceSnapshot& voice) {
  Playhead* best = nullptr;
  double bestDistance = kResyncSeconds;
  for (auto& head : heads_) {
    if (head.matched || head.voice.source != voice.source || head.voice.clip != voice.clip ||
        head.voice.oneShot != voice.oneShot)
      continue;
    double at = head.position / voice.clip->frequency();
    double distance = LoopDistance(at, voice.position, voice.clip->length(), voice.loop);
    // A one-shot pairs only with a head nearer than kResyncSeconds, as several may play the same
    // clip. Other voices accept a head at any distance, so a seek moves it instead of starting a
    // second.
    if (distance < bestDistance || (!voice.oneShot && !best)) {
      best = &head;
      bestDistance = distance;
    }
  }
  return best;
}

void VoiceMixer::Take() {
  std::vector<VoiceSnapshot> voices;
  {
    std::lock_guard lock(mutex_);
    // Without a new list the heads play on unchanged; a published empty list fades them all out.
    if (!hasPending_) return;
    voices = std::move(pending_);
    hasPending_ = false;
  }
  for (auto& head : heads_)
    head.matched = false;
  std::vector<Playhead> added;
  for (auto& voice : voices) {
    if (!voice.clip || voice.clip->samples() == 0) continue;
    double frames = voice.position * voice.clip->frequency();
    if (Playhead* head = Match(voice)) {
      double at = head->position / voice.clip->frequency();
      if (LoopDistance(at, voice.position, voice.clip->length(), voice.loop) >= kResyncSeconds)
        head->position = frames;
      head->voice = std::move(voice);
      head->matched = true;
      continue;
    }
    // Gain starts at 0, so a new voice ramps up rather than clicking.
    added.push_back({std::move(voice), frames, 0, true});
  }
  // Voices the game no longer plays fade to silence and are dropped in Render.
  for (auto& head : heads_)
    if (!head.matched) head.voice.gain = 0;
  for (auto& head : added)
    heads_.push_back(std::move(head));
}

void VoiceMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  Take();
  std::erase_if(heads_, [&](Playhead& head) { return !Render(head, out, frames); });
  for (int i = 0; i < frames * 2; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool VoiceMixer::Render(Playhead& head, float* out, int frames) {
  const AudioClip& clip = *head.voice.clip;
  const auto& data = clip.data();
  int channels = clip.channels();
  double length = clip.samples();
  double step = static_cast<double>(clip.frequency()) / rate_ * std::max(head.voice.pitch, 0.0f);
  // At 48000 Hz the ramp spans 240 frames, so gain moves by at most 1/240 a frame.
  auto rampStep = static_cast<float>(1.0 / (kRampSeconds * rate_));
  auto sample = [&](long frame, int channel) {
    // A mono clip feeds its only channel to both sides.
    size_t index = static_cast<size_t>(frame) * static_cast<size_t>(channels) +
                   static_cast<size_t>(std::min(channel, channels - 1));
    return static_cast<float>(data[index]) / 32768.0f;
  };
  for (int i = 0; i < frames; ++i) {
    float target = head.voice.gain;
    head.gain += std::clamp(target - head.gain, -rampStep, rampStep);
    if (head.position >= length) {
      if (!head.voice.loop) return false;
      // Keeps the overshoot past the end, so the loop stays in time.
      head.position = std::fmod(head.position, length);
    }
    auto frame = static_cast<long>(head.position);
    long next = frame + 1 < static_cast<long>(length) ? frame + 1 : (head.voice.loop ? 0 : frame);
    auto t = static_cast<float>(head.position - static_cast<double>(frame));
    for (int c = 0; c < 2; ++c) {
      float s = sample(frame, c) + (sample(next, c) - sample(frame, c)) * t;
      out[i * 2 + c] += s * head.gain;
    }
    head.position += step;
  }
  // A voice faded out for good is done.
  return head.matched || head.gain > 0;
}

} // namespace engine
