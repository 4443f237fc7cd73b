/*
 * Simulates message boxes, the window system's start, message pumping and the clock against the
 * shared sim::Machine() state. ShowMessageBox gives the next scripted answer from the machine's
 * answer queue, or the default button's answer when the queue is empty, records every box and
 * hands it to an optional hook. Boxes shown between StartWindowSystem and WindowSystemStarted are
 * counted.
 */
#include "platform/sim/sim.h"
#include "platform/ui.h"

namespace platform {

namespace {
// The answer of the button a user would reach with Enter.
Answer DefaultAnswer(const MessageBoxRequest& request) {
  static const Answer kAnswers[][3] = {
      {Answer::Ok, Answer::Ok, Answer::Ok},
      {Answer::Ok, Answer::Cancel, Answer::Cancel},
      {Answer::Yes, Answer::No, Answer::No},
      {Answer::Yes, Answer::No, Answer::Cancel},
      {Answer::Retry, Answer::Cancel, Answer::Cancel},
      {Answer::Abort, Answer::Retry, Answer::Ignore},
  };
  // A defaultButton outside 1 to 3 picks the first column; e.g. the row {Yes, No, Cancel} with
  // defaultButton 2 gives No.
  int index = request.defaultButton >= 1 && request.defaultButton <= 3 ? request.defaultButton - 1 : 0;
  return kAnswers[static_cast<int>(request.buttons)][index];
}
}  // namespace

// Once WindowSystemStarted has run, a further start leaves the system marked as not starting.
void StartWindowSystem() { sim::Machine().windowSystemStarting = !sim::Machine().windowSystemStarted; }

void WindowSystemStarted() {
  sim::Machine().windowSystemStarting = false;
  sim::Machine().windowSystemStarted = true;
}

Answer ShowMessageBox(const MessageBoxRequest& request) {
  sim::SyncWindow();
  sim::State& machine = sim::Machine();
  if (machine.windowSystemStarting) ++machine.usedWhileWindowSystemStarts;
  Answer answer = DefaultAnswer(request);
  if (!machine.answers.empty()) {
    answer = machine.answers.front();
    machine.answers.pop_front();
  }
  machine.messageBoxes.push_back({request, answer});
  if (machine.onMessageBox) machine.onMessageBox(machine.messageBoxes.back());
  return answer;
}

void ProcessMessages() {
  sim::SyncWindow();
  ++sim::Machine().processMessagesCalls;
  if (sim::Machine().onProcessMessages) sim::Machine().onProcessMessages();
}

uint32_t TickCount() { return sim::Machine().tickCount; }

// Advances the tick count instead of waiting, so TickCount sees the time pass at once.
void Pause(unsigned milliseconds) {
  sim::Machine().pausedMilliseconds += milliseconds;
  sim::Machine().tickCount += milliseconds;
}

}  // namespace platform
