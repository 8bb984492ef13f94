/*
 * Switches the target node's visibility on; execute needs target_ set beforehand.
 */
#include "engine/actions/Show.h"

#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() { return autoreleased(new Show, true); }

void Show::execute() { target_->setVisible(true); }

} // namespace engine
