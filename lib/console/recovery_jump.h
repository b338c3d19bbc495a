#pragma once
// The way back to a recovery point: a long job that the user abandons (a sort) throws this,
// and the code that set the point catches it and carries on from there with `value`.

namespace veldor {

struct RecoveryJump {
    int value;
};

}  // namespace veldor
