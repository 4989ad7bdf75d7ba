/*
 * Gives the changeable switches their starting values and registers a callback that puts the same
 * values back, so a value edited in one list has to be edited in the other.
 */
#include "core/MasterConst.h"

#include "platform/engine/ClassState.h"

namespace core {

bool MasterConst::ValidPausePhysic2D = false;
bool MasterConst::ValidPausePhysic3D = false;
float MasterConst::FlyRewardCashSize = 98.0f;
float MasterConst::FlyRewardGoldSize = 78.0f;
bool MasterConst::UseCurrency = true;

namespace {

const platform::ClassState::Registrar kReset("core::MasterConst", [] {
    MasterConst::ValidPausePhysic2D = false;
    MasterConst::ValidPausePhysic3D = false;
    MasterConst::FlyRewardCashSize = 98.0f;
    MasterConst::FlyRewardGoldSize = 78.0f;
    MasterConst::UseCurrency = true;
});

}  // namespace
}  // namespace core
