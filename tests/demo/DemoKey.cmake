# Makes the demo's signing key with the pack tool and the header that builds its public key into
# the demo's client: cmake -DPACK=... -DKEY=... -DTEMPLATE=... -DHEADER=... -P DemoKey.cmake
file(REMOVE ${KEY})
execute_process(COMMAND ${PACK} keygen ${KEY} OUTPUT_VARIABLE PACKWELL_TRUSTED_KEYS RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed)
  message(FATAL_ERROR "packwell-pack keygen failed")
endif()
file(WRITE ${KEY}.pub "${PACKWELL_TRUSTED_KEYS}\n")
configure_file(${TEMPLATE} ${HEADER} @ONLY)
