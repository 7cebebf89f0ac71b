# The web build's tools and tests import npm packages (package.json's
# devDependencies: highlight.js, workbox-build, playwright-core, ...) from
# node_modules/ at the top of the tree. Checked when the build is configured,
# so that a checkout without them stops here and says how to install them,
# not halfway through the build at the first import.
#
# marrow_require_npm_packages(<top of the tree>)
# or: cmake -DMARROW_NPM_TOP=<top of the tree> -P NpmPackages.cmake
function(marrow_require_npm_packages top)
  file(READ ${top}/package.json manifest)
  string(JSON count LENGTH "${manifest}" devDependencies)
  math(EXPR last "${count} - 1")
  set(missing)
  foreach(at RANGE ${last})
    string(JSON name MEMBER "${manifest}" devDependencies ${at})
    if(NOT EXISTS ${top}/node_modules/${name}/package.json)
      list(APPEND missing ${name})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "The web build needs the npm packages that package-lock.json pins, "
                        "and ${top}/node_modules lacks ${missing}. Install them with "
                        "scripts/install-deps.sh (it runs npm ci at the top of the tree).")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED MARROW_NPM_TOP)
  marrow_require_npm_packages(${MARROW_NPM_TOP})
endif()
