#include "Generator.h"
namespace gen {





void addBackgroundJobs(std::vector<Job>&) {}
void addLevelPictureJobs(std::vector<Job>&) {}
void addOverlayJobs(std::vector<Job>&) {}
void addHelpJobs(std::vector<Job>&) {}
void addParticleJobs(std::vector<Job>&) {}
}
