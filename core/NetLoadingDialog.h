#pragma once
// The blocking page shown while a request is in progress ("NetLoadingPage");
// the network layer opens and closes it. No behaviour of its own.

#include "core/SDialog.h"

namespace core {

class NetLoadingDialog : public SDialog {
  protected:
    void OnInit() override { SetContentWith("NetLoadingPage"); }
    void OnEnter() override {}
    void InitTouchListener() override {}
};

}  // namespace core
