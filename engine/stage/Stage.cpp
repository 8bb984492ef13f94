/*
 * Creates the shared stage on the first get(); C++ makes that initialisation thread-safe.
 */
#include "engine/stage/Stage.h"

namespace engine {

Stage* Stage::get()
{
    static Stage* stage = new Stage;
    return stage;
}

} // namespace engine
