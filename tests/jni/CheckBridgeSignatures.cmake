# Checks that a compiled bridge class has every method the native side calls,
# with its JNI descriptor and kind, and the native static payHandler.
#   cmake -DJAVAP=<javap> -DCLASS_DIR=<class folder> -P CheckBridgeSignatures.cmake
cmake_minimum_required(VERSION 3.25)
# Semicolons separate CMake list items and brackets stop the split, so
# descriptors are compared with commas for semicolons and "array:" for "[",
# with "]" dropped.
set(expected
  "static instance ()Ljava/lang/Object,"
  "instance doSdkGetPoint ()I"
  "instance doSdkPay (Ljava/lang/String,)V"
  "instance doSdkToast (Ljava/lang/String,)V"
  "instance doSdkPayConfirm (Ljava/lang/String,)V"
  "instance doSdkAnalyze (Ljava/lang/String,)V"
  "instance doSdkShare (Ljava/lang/String,)V"
  "instance doSdkShowSpotAds (Ljava/lang/String,)V"
  "static-native payHandler ()V")

execute_process(COMMAND ${JAVAP} -s -p -cp ${CLASS_DIR} com.orvane.fuselark.jni.JniBrige
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javap failed (${rc}) on ${CLASS_DIR}")
endif()

string(REPLACE ";" "," out "${out}")
string(REPLACE "[" "array:" out "${out}")
string(REPLACE "]" "" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(found)
set(pending "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([a-z ]*) [^ ]+ ([A-Za-z_][A-Za-z0-9_]*)\\(.*\\)( throws .*)?,$")
    set(mods " ${CMAKE_MATCH_1} ")
    set(name ${CMAKE_MATCH_2})
    set(kind instance)
    if(mods MATCHES " static ")
      set(kind static)
      if(mods MATCHES " native ")
        set(kind static-native)
      endif()
    elseif(mods MATCHES " native ")
      set(kind native)
    endif()
    set(pending "${kind} ${name}")
  elseif(pending AND line MATCHES "^    descriptor: (.*)$")
    list(APPEND found "${pending} ${CMAKE_MATCH_1}")
    set(pending "")
  else()
    set(pending "")
  endif()
endforeach()

set(missing)
foreach(entry IN LISTS expected)
  if(NOT entry IN_LIST found)
    list(APPEND missing "${entry}")
  endif()
endforeach()
if(missing)
  string(REPLACE ";" "\n  " missing "${missing}")
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "${CLASS_DIR}: the bridge class lacks\n  ${missing}\nIt has\n  ${found}")
endif()
message(STATUS "${CLASS_DIR}: all bridge methods present")
