// The golden plays played by the phone's library (libmarblejni, the copy the JVM has loaded, built
// with the phone path's flags) in the JVM's process: they must end as recorded, as on the desktop.
#include "JvmEnvironment.h"
#include "support/GoldenPlaysCheck.h"

namespace {

using GoldenPlaysInTheJvm = jnitest::JvmTest;

TEST_F(GoldenPlaysInTheJvm, EveryGoldenPlayComesToItsRecordedEnd)
{
    ASSERT_NE(jnitest::env(), nullptr) << "no JVM";
    expectGoldenPlays("phone library");
}

} // namespace
