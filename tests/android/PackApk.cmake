# Packs the app as far as this machine can: the manifest as the Gradle plugin merges it (the package,
# versions and SDK levels from android/app/build.gradle), the app's resources, the launcher icons at
# every density and the generated assets under assets/game, linked with aapt2 against the platform's
# framework resources, then zipalign and apksigner (sign and verify) with a throwaway key made here.
# The APK has no classes.dex (no dex compiler here) and no lib/<abi>/libmarblejni.so (no NDK): it
# installs nowhere and runs nowhere; this checks the packaging steps and what they are given.
# Run with -DSOURCE=<repository> -DASSETS=<generated assets> -DICONS=<launcher icon res folder>
#          -DKEYTOOL=... -DOUT=<scratch folder>. Prints "skipped:" without the packaging tools.
set(framework /usr/share/android-framework-res/framework-res.apk)
find_program(aapt2 aapt2)
find_program(zipalign zipalign)
find_program(apksigner apksigner)
if(NOT aapt2 OR NOT zipalign OR NOT apksigner OR NOT EXISTS ${framework} OR NOT EXISTS "${KEYTOOL}")
  message("skipped: aapt2, zipalign, apksigner, keytool or ${framework} is missing (setup.sh installs the phone packages)")
  return()
endif()
if(NOT EXISTS ${ASSETS}/jklmainpage.plist)
  message("skipped: no generated assets in ${ASSETS}")
  return()
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(gradle_value name out)
  if(NOT gradle MATCHES "\n *${name} \"?([^\"\n]+)\"?\n")
    message(FATAL_ERROR "android/app/build.gradle has no ${name}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE}/android/app/build.gradle gradle)
gradle_value(applicationId package)
gradle_value(namespace namespace)
gradle_value(versionCode version_code)
gradle_value(versionName version_name)
gradle_value(minSdk min_sdk)
gradle_value(targetSdk target_sdk)
if(NOT package STREQUAL namespace)
  message(FATAL_ERROR "the application id ${package} is not the namespace ${namespace}: the activity's class would not be found")
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/apk-assets)
# The merged manifest: what the Gradle plugin adds to the committed one.
file(READ ${SOURCE}/android/app/src/main/AndroidManifest.xml manifest)
string(REGEX REPLACE "<manifest ([^>]*)>"
       "<manifest \\1 package=\"${package}\" android:versionCode=\"${version_code}\" android:versionName=\"${version_name}\">\n    <uses-sdk android:minSdkVersion=\"${min_sdk}\" android:targetSdkVersion=\"${target_sdk}\" />"
       merged "${manifest}")
file(WRITE ${OUT}/AndroidManifest.xml "${merged}")

# The icons the manifest names, at every launcher density.
string(REGEX MATCHALL "android:(icon|roundIcon)=\"@mipmap/[a-z_]+\"" named "${manifest}")
if(NOT named)
  message(FATAL_ERROR "the manifest names no launcher icon")
endif()
set(densities mdpi hdpi xhdpi xxhdpi xxxhdpi)
foreach(entry ${named})
  string(REGEX REPLACE ".*@mipmap/" "" icon "${entry}")
  string(REPLACE "\"" "" icon "${icon}")
  foreach(density ${densities})
    if(NOT EXISTS ${ICONS}/mipmap-${density}/${icon}.png)
      message(FATAL_ERROR "no ${icon} icon for ${density} in ${ICONS}")
    endif()
  endforeach()
endforeach()

# The assets as Gradle packs them (aapt2 leaves hidden files out, as Gradle does).
file(COPY ${ASSETS}/ DESTINATION ${OUT}/apk-assets/game)
file(GLOB_RECURSE shipped LIST_DIRECTORIES false RELATIVE ${OUT}/apk-assets ${OUT}/apk-assets/game/*)
list(FILTER shipped EXCLUDE REGEX "(^|/)\\.")

run("aapt2 compile of the app's resources" ${aapt2} compile --dir ${SOURCE}/android/app/src/main/res -o ${OUT}/app-res.zip)
run("aapt2 compile of the launcher icons" ${aapt2} compile --dir ${ICONS} -o ${OUT}/icons.zip)
run("aapt2 link" ${aapt2} link -o ${OUT}/unaligned.apk -I ${framework} --manifest ${OUT}/AndroidManifest.xml
    -A ${OUT}/apk-assets ${OUT}/app-res.zip ${OUT}/icons.zip)
run("aapt2 dump badging" ${aapt2} dump badging ${OUT}/unaligned.apk)
set(badging "${output}")
set(expected "package: name='${package}' versionCode='${version_code}' versionName='${version_name}'"
             "sdkVersion:'${min_sdk}'" "targetSdkVersion:'${target_sdk}'" "application-label:'Marble Chain'"
             "launchable-activity: name='${package}.TopActivity'" "uses-gl-es: '0x20000'")
foreach(density_dpi mdpi-v4/|160 hdpi-v4/|240 xhdpi-v4/|320 xxhdpi-v4/|480 xxxhdpi-v4/|640)
  string(REPLACE "|" ";" parts ${density_dpi})
  list(GET parts 0 folder)
  list(GET parts 1 dpi)
  list(APPEND expected "application-icon-${dpi}:'res/mipmap-${folder}ic_launcher.png'")
endforeach()
foreach(line ${expected})
  string(FIND "${badging}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the packed APK lacks ${line}:\n${badging}")
  endif()
endforeach()

run("zipalign" ${zipalign} -p -f 4 ${OUT}/unaligned.apk ${OUT}/aligned.apk)
run("zipalign's check" ${zipalign} -c -p 4 ${OUT}/aligned.apk)
# A key for this check only, made and thrown away here.
string(RANDOM LENGTH 24 password)
run("keytool" ${KEYTOOL} -genkeypair -keystore ${OUT}/throwaway.p12 -storetype PKCS12 -storepass ${password}
    -keypass ${password} -alias throwaway -keyalg RSA -keysize 2048 -validity 1 -dname CN=throwaway)
run("apksigner sign" ${apksigner} sign --ks ${OUT}/throwaway.p12 --ks-pass pass:${password} --ks-key-alias throwaway
    --min-sdk-version ${min_sdk} --out ${OUT}/signed.apk ${OUT}/aligned.apk)
run("apksigner verify" ${apksigner} verify --verbose --min-sdk-version ${min_sdk} ${OUT}/signed.apk)
if(NOT output MATCHES "Verified using v1 scheme \\(JAR signing\\): true" OR NOT output MATCHES "v2 scheme[^\n]*: true")
  message(FATAL_ERROR "the APK does not verify with the v1 and v2 schemes a minSdk ${min_sdk} phone needs:\n${output}")
endif()

run("listing the APK" ${CMAKE_COMMAND} -E tar tf ${OUT}/signed.apk)
string(REGEX MATCHALL "assets/game/[^\n]+" packed "${output}")
list(LENGTH shipped shipped_count)
list(LENGTH packed packed_count)
if(NOT packed_count EQUAL shipped_count OR shipped_count LESS 50)
  message(FATAL_ERROR "the APK holds ${packed_count} of the ${shipped_count} generated files under assets/game")
endif()
if(output MATCHES "classes[0-9]*\\.dex" OR output MATCHES "(^|\n)lib/")
  message(FATAL_ERROR "the APK has code in it now: this check's note about what is missing is out of date")
endif()
string(REPLACE ";" ", " densities "${densities}")
message("packed, aligned, signed and verified: an APK with ${packed_count} asset files and icons at "
        "${densities}. NOT in it: classes.dex (the app's Java needs the SDK's d8 and android.jar) and "
        "lib/<abi>/libmarblejni.so (needs the NDK's bionic to link): it is no runnable app.")
# The key and everything made with it go; a failed run leaves its files for a look.
file(REMOVE_RECURSE ${OUT})
