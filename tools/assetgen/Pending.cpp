/*
 * Defines three job-registering functions with empty bodies, so calling them adds nothing.
 */
#include "Generator.h"
namespace gen {







void addOverlayJobs(std::vector<Job>&) {}
void addHelpJobs(std::vector<Job>&) {}
void addParticleJobs(std::vector<Job>&) {}
}
