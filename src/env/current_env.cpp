#include "env/current_env.h"

namespace env {

EnvEntry CurrentEnv;

}  // namespace env
