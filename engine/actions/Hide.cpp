/*
 * Switches the target node's visibility off; execute needs target_ set beforehand.
 */
#include "engine/actions/Hide.h"

#include "engine/nodes/Node.h"

namespace engine {

Hide* Hide::create() { return autoreleased(new Hide, true); }

void Hide::execute() { target_->setVisible(false); }

} // namespace engine
