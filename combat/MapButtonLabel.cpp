/*
 * Picks the text by the camera's view and assigns it only when it differs.
 */
#include "combat/MapButtonLabel.h"

#include "combat/CameraFollow2D.h"

namespace combat {

void MapButtonLabel::LateUpdate() {
    if (!label) return;
    const std::string& want = CameraFollow2D::isLargeSize ? backText : mapText;
    if (label->text != want) label->text = want;
}

}  // namespace combat
