// The start-up hooks and small helpers: the ads start-up component, an empty component, the data
// assets, the shared GUI styles and the variable-type lookup.
#pragma once

#include "hooks/ads_startup.h"
#include "hooks/data_assets.h"
#include "hooks/editor_utilities.h"
#include "hooks/hash_table_sort_keys.h"
#include "hooks/variable_type_extensions.h"
